#pragma once
// A button: onClick fires once per click (press and release on it, not a drag) while it
// is interactable.
#include "engine/scene/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event onClick;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("onClick", onClick);
  }

  void OnPointerClick(PointerEventData& e) override;
  // Fires onClick as a click would (when active and interactable).
  void Press();
};

}  // namespace engine
