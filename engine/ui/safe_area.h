#pragma once
// Fits its rect to the screen's safe area (away from notches and rounded corners). Its
// parent should cover the whole screen (the canvas); the anchors follow Screen::safeArea
// whenever it changes, with zero offsets.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class SafeArea : public Component {
 public:
  template <class V>
  void Fields(V&) {}
  void Apply();
  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }
};

}  // namespace engine
