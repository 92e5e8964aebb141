/*
 * Keeps a number within a range and ties it to a fill and a handle laid out along one axis. A
 * press or drag turns the pointer's world position into a fraction of the track, then into a
 * value, and ends in Set, which stores the clamped value, moves the visuals and may raise the
 * event. Enabling clamps the stored value directly, so no event fires then.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_util.h"

namespace engine {

float Slider::Clamped(float v) const {
  // The bounds are sorted because std::clamp is undefined when the low one exceeds the high one,
  // and minValue may be above maxValue.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

float Slider::value() const { return Clamped(value_); }

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero. Bounds in falling order work: from 10 to 0, a value of 7.5
  // gives (7.5 - 10) / (0 - 10) = 0.25.
  if (Approximately(minValue, maxValue)) return 0.0f;
  return Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) { SetValue(LerpUnclamped(minValue, maxValue, Clamp01(n))); }

void Slider::Set(float v, bool notify) {
  float nv = Clamped(v);
  bool changed = nv != value_;
  value_ = nv;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(nv);
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int a = axis();
  if (RectTransform* f = fillRect.Get()) {
    if (reversed()) ui_detail::SetAxisAnchors(f, a, 1.0f - n, 1.0f);
    else ui_detail::SetAxisAnchors(f, a, 0.0f, n);
  }
  if (RectTransform* h = handleRect.Get()) {
    float p = reversed() ? 1.0f - n : n;
    ui_detail::SetAxisAnchors(h, a, p, p);
  }
}

RectTransform* Slider::Track() const {
  if (RectTransform* h = handleRect.Get())
    if (auto* p = dynamic_cast<RectTransform*>(h->parent())) return p;
  if (RectTransform* f = fillRect.Get())
    if (auto* p = dynamic_cast<RectTransform*>(f->parent())) return p;
  return gameObject()->rectTransform();
}

std::optional<Vec2> HandleGrabOffset(const RectTransform* track, const RectTransform* handle, const Vec2& world) {
  if (!track || !handle || !RectContainsWorldPoint(handle, world)) return std::nullopt;
  Rect hr = handle->rect();
  Vec3 c = handle->TransformPoint({hr.center().x, hr.center().y, 0});
  return WorldToLocal(track, world) - WorldToLocal(track, {c.x, c.y});
}

void Slider::DragTo(const Vec2& world) {
  RectTransform* track = Track();
  if (!track) return;
  Rect r = track->rect();
  Vec2 local = WorldToLocal(track, world) - offset_;
  int a = axis();
  float size = a == 0 ? r.width : r.height;
  if (size <= 0) return;
  // With r.x = -50, a width of 200 and a local x of 0, n is 50 / 200 = 0.25, passed on as 0.75
  // when reversed.
  float n = Clamp01((local[a] - (a == 0 ? r.x : r.y)) / size);
  SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  if (auto grab = HandleGrabOffset(Track(), handleRect.Get(), e.worldPosition)) {
    offset_ = *grab;
  } else {
    // Clears the offset of an earlier handle grab, which would otherwise shift this jump and the
    // drag after it.
    offset_ = {0, 0};
    DragTo(e.worldPosition);
  }
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) DragTo(e.worldPosition);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnEnable() {
  Selectable::OnEnable();
  value_ = Clamped(value_);
  UpdateVisuals();
}

void Slider::Update() {
  Selectable::Update();
  UpdateVisuals();
}

}  // namespace engine
