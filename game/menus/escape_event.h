#pragma once
// The back key (escape, or the phone's back button): the first press closes every open
// dialog, and only a press with no dialog open performs the screen's own back action.
#include "engine/scene/component.h"
#include "engine/scene/event.h"

namespace scrivlet {

class EscapeEvent : public engine::Component {
 public:
  engine::Event escapeEvent;

  template <class V>
  void Fields(V& v) {
    v("escapeEvent", escapeEvent);
  }

  void Update() override;
  void OnEscapeClick();
  // Hides every visible dialog of the scene; true when there was one.
  bool HideVisibleDialogs();
};

}  // namespace scrivlet
