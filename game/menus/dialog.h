/*
 * Shows and hides panels by switching their scene objects on and off, so a dialog keeps no state
 * besides its object's active flag.
 */
#pragma once
// A dialog panel and the dimming layer behind dialogs.
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace scrivlet {

class Dialog : public engine::Component {
 public:
  void Show() { gameObject()->SetActive(true); }
  void Hide(bool playClickSound = false);
  bool visible() const { return gameObject()->activeSelf(); }
};

class BlackArea : public engine::Component {
 public:
  static inline BlackArea* instance = nullptr;
  void Awake() override {
    // The first one awake keeps the slot; a duplicate neither replaces it nor clears it in
    // OnDestroy.
    if (!instance) instance = this;
  }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void Show() { gameObject()->SetActive(true); }
  void Hide() { gameObject()->SetActive(false); }
};

}  // namespace scrivlet
