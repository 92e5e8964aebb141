#pragma once
// Looks a carousel gives its items by how far each is from the scroll position: a fade
// (the item's panel-group alpha) or a scale. Authored as records in the carousel's list.
#include "engine/scene/fields.h"
#include "engine/scene/transform.h"

namespace scrivlet {

enum class ScrollSnapEffectKind { Fade = 0, Scale = 1 };
SCRIVLET_ENUM(ScrollSnapEffectKind, {"Fade", 0}, {"Scale", 1})

struct ScrollSnapEffect {
  ScrollSnapEffectKind kind = ScrollSnapEffectKind::Fade;
  // How many item spacings away an item gets the full effect (displacement ±1).
  float reach = 1.0f;
  // The alpha or scale at the scroll position and at full displacement; values between
  // follow the displacement linearly.
  float centreValue = 1.0f;
  float edgeValue = 0.5f;

  template <class V>
  void Fields(V& v) {
    v("kind", kind);
    v("reach", reach);
    v("centreValue", centreValue);
    v("edgeValue", edgeValue);
  }

  // The value for a displacement in [-1, 1] (0: the item is at the scroll position).
  float ValueAt(float displacement) const;
  // Updates the item's look. The fade uses (and the first time adds) a panel group on the
  // item, so the item's own colours stay untouched.
  void Apply(engine::RectTransform* item, float displacement) const;
};

}  // namespace scrivlet
