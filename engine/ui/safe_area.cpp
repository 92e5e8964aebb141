/*
 * Converts the safe area from pixels to fractions of the screen and uses them as anchors, so an
 * area from x 50 to 950 on a 1000 pixel wide screen gives 0.05 and 0.95.
 */
#include "engine/ui/safe_area.h"

#include "engine/core/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_util.h"

namespace engine {

void SafeArea::Apply() {
  RectTransform* r = gameObject() ? gameObject()->rectTransform() : nullptr;
  if (!r || Screen::width <= 0 || Screen::height <= 0) return;
  Rect a = Screen::safeArea;
  // An empty area counts as the whole screen.
  if (a.width <= 0 || a.height <= 0) a = {0, 0, float(Screen::width), float(Screen::height)};
  float w = float(Screen::width), h = float(Screen::height);
  ui_detail::SetAnchors(r, {Clamp01(a.x / w), Clamp01(a.y / h)}, {Clamp01(a.xMax() / w), Clamp01(a.yMax() / h)});
  ui_detail::SetSizeDelta(r, {0, 0});
  ui_detail::SetAnchoredPosition(r, {0, 0});
}

}  // namespace engine
