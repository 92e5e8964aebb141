/*
 * Holds the shared screen metrics; Set resets the safe area to the full screen, dropping any
 * insets.
 */
#include "engine/core/screen.h"

namespace engine {

int Screen::width = 1920;
int Screen::height = 1080;
Rect Screen::safeArea{0, 0, 1920, 1080};
float Screen::dpi = 96.0f;

void Screen::Set(int w, int h, float dpiValue) {
  width = w;
  height = h;
  safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  dpi = dpiValue;
}

}  // namespace engine
