#pragma once
// The screen the game draws on, in pixels (set by the platform layer each frame).
#include "engine/core/math.h"

namespace engine {

struct Screen {
  static int width;
  static int height;
  // The part of the screen not covered by notches and rounded corners, in pixels with the
  // origin at the lower-left (the whole screen on a desktop).
  static Rect safeArea;
  static float dpi;
  static void Set(int w, int h, float dpiValue = 96.0f);
};

}  // namespace engine
