#pragma once
// The darkened backdrop behind dialogs: one per scene, shared by all of them, so hiding
// any dialog lightens the screen again. Its animator fades it in on the "Running" flag.
#include "engine/anim/animator.h"
#include "engine/scene/component.h"

namespace scrivlet {

class BlackArea : public engine::Component {
 public:
  static inline BlackArea* instance = nullptr;

  engine::Ref<engine::Animator> blackAreaAnimator;

  template <class V>
  void Fields(V& v) {
    v("blackAreaAnimator", blackAreaAnimator);
  }

  void Awake() override;
  void OnDestroy() override;
  void Show();
  void Hide();

 private:
  bool registered_ = false;
};

}  // namespace scrivlet
