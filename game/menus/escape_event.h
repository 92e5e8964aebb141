#pragma once
// The back key (escape, or the phone's back button): the first press closes every open
// dialog, and only a press with no dialog open performs the screen's own back action.
// That action is the screen's back arrow when one can be tapped now (the first listed in
// `backButtons` that is on and not in a faded-out panel), so the key can never do
// something other than the arrow the child sees; `escapeEvent` is for a screen without one.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/ui/button.h"

namespace scrivlet {

class EscapeEvent : public engine::Component {
 public:
  engine::Event escapeEvent;
  std::vector<engine::Ref<engine::Button>> backButtons;

  template <class V>
  void Fields(V& v) {
    v("escapeEvent", escapeEvent);
    v("backButtons", backButtons);
  }

  void Update() override;
  void OnEscapeClick();
  // Hides every visible dialog of the scene; true when there was one.
  bool HideVisibleDialogs();
  // The back arrow the child can tap now, or null.
  engine::Button* VisibleBackButton() const;
};

}  // namespace scrivlet
