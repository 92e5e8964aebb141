#pragma once
// The dialog that celebrates a finished level. For now it shows and hides its object; the
// mascot, trophies and star animation come with the full game screen.
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace scrivlet {

class WinDialog : public engine::Component {
 public:
  void Show() { gameObject()->SetActive(true); }
  void Hide() { gameObject()->SetActive(false); }
  bool shown() const { return gameObject()->activeSelf(); }
};

}  // namespace scrivlet
