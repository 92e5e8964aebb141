/*
 * Turns an item's distance from the scroll position into an alpha or a scale and writes it to the
 * item. Both looks share the same linear blend, and a value is written only when it changes.
 */
#include "game/menus/scroll_snap_effect.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace scrivlet {

using namespace engine;

float ScrollSnapEffect::ValueAt(float displacement) const {
  // Both sides count alike and distances past 1 stay at the edge value. With centre 1 and edge
  // 0.5, a displacement of -0.5 gives 0.75.
  float d = std::min(1.0f, std::abs(displacement));
  return centreValue + (edgeValue - centreValue) * d;
}

void ScrollSnapEffect::Apply(RectTransform* item, float displacement) const {
  if (!item) return;
  float value = ValueAt(displacement);
  switch (kind) {
    case ScrollSnapEffectKind::Fade: {
      SceneObject* o = item->gameObject();
      CanvasGroup* group = o->GetComponent<CanvasGroup>();
      if (!group) group = o->AddComponent<CanvasGroup>();
      if (group->alpha != value) group->alpha = value;
      break;
    }
    case ScrollSnapEffectKind::Scale: {
      Vec3 s(value, value, 1.0f);
      if (item->localScale() != s) item->SetLocalScale(s);
      break;
    }
  }
}

}  // namespace scrivlet
