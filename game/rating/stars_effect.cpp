/*
 * Spawns a copy of a template object at the component's own x and y but at a configured depth, and
 * hangs it under a parent if one is set.
 */
#include "game/rating/stars_effect.h"

#include "engine/scene/loader.h"

namespace scrivlet {

using namespace engine;

SceneObject* StarsEffect::CreateStarsEffect() {
  SceneObject* proto = starsEffectTemplate.Get();
  if (!proto) return nullptr;
  Vec3 own = transform()->position();
  tempPosition = Vec3(own.x, own.y, starEffectZPosition);
  SceneObject* burst = Instantiate(proto, tempPosition, Quat(1, 0, 0, 0));
  if (Transform* parent = starsEffectParent.Get()) burst->SetParent(parent->gameObject(), true);
  // Replaces the identity rotation given to Instantiate.
  burst->transform()->SetEulerAngles({0, 180, 0});
  return burst;
}

}  // namespace scrivlet
