#pragma once
// A modal dialog: showing it darkens the screen behind it (BlackArea) and plays its
// opening animation; hiding it plays the closing one, whose end switches the object off.
// Its animator is driven by two flags, "On" and "Off".
#include "engine/anim/animator.h"
#include "engine/scene/component.h"

namespace scrivlet {

class Dialog : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  bool visible = false;

  template <class V>
  void Fields(V& v) {
    v("animator", animator);
  }

  void Awake() override;
  void Start() override;
  // `playClickSFX` is accepted for symmetry with Hide; opening is silent.
  void Show(bool playClickSFX = false);
  void Hide(bool playClickSFX = false);
  void SetActiveTrue();
  void SetActiveFalse();

  // Authored-data forms: buttons call these without an argument.
  void ShowDialog() { Show(true); }
  void HideDialog() { Hide(true); }
};

}  // namespace scrivlet
