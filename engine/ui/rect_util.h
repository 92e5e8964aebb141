#pragma once
// Rect-transform writes that leave the transform alone when nothing changes, so still UI
// keeps still transforms (the renderer skips frames whose transforms did not move).
#include "engine/scene/transform.h"

namespace engine::ui_detail {

inline bool Same(float a, float b) { return std::abs(a - b) <= 1e-4f; }
inline bool Same(Vec2 a, Vec2 b) { return Same(a.x, b.x) && Same(a.y, b.y); }

inline void SetAnchors(RectTransform* r, Vec2 mn, Vec2 mx) {
  if (!Same(r->anchorMin(), mn) || !Same(r->anchorMax(), mx)) r->SetAnchors(mn, mx);
}
inline void SetAnchoredPosition(RectTransform* r, Vec2 p) {
  if (!Same(r->anchoredPosition(), p)) r->SetAnchoredPosition(p);
}
inline void SetSizeDelta(RectTransform* r, Vec2 s) {
  if (!Same(r->sizeDelta(), s)) r->SetSizeDelta(s);
}
inline void SetSize(RectTransform* r, int axis, float size) {
  Rect now = r->rect();
  float cur = axis == 0 ? now.width : now.height;
  if (!Same(cur, size)) r->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}
// Anchors (0, 0)-(1, 1) except along `axis`, where they run from `lo` to `hi`.
inline void SetAxisAnchors(RectTransform* r, int axis, float lo, float hi) {
  Vec2 mn(0, 0), mx(1, 1);
  mn[axis] = lo;
  mx[axis] = hi;
  SetAnchors(r, mn, mx);
}

}  // namespace engine::ui_detail
