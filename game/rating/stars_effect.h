#pragma once
// A decorative burst of stars, spawned by authored events (a win, a lit star).
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace scrivlet {

class StarsEffect : public engine::Component {
 public:
  engine::Vec3 tempPosition{0};
  engine::Ref<engine::SceneObject> starsEffectTemplate;
  float starEffectZPosition = -5;
  engine::Ref<engine::Transform> starsEffectParent;

  template <class V>
  void Fields(V& v) {
    v("starsEffectTemplate", starsEffectTemplate);
    v("starEffectZPosition", starEffectZPosition);
    v("starsEffectParent", starsEffectParent);
  }

  // The burst at this object's x and y, in front of the scene; null without a template.
  engine::SceneObject* CreateStarsEffect();
  void CreateStarsEffectHandler() { CreateStarsEffect(); }
};

}  // namespace scrivlet
