/*
 * Keeps a stepped value and a handle size, and shows them through the handle's anchors. Pointer
 * input goes through DragTo, which turns a track position back into a value and hands it to
 * SetValue; Set then rounds, redraws and notifies only on a change. OnPointerDown must set offset_
 * before a drag, as DragTo subtracts it.
 */
#include "engine/ui/scrollbar.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_util.h"

namespace engine {

float Scrollbar::Stepped(float v) const {
  v = Clamp01(v);
  // Five steps leave four intervals, so 0.6 becomes round(2.4) / 4 = 0.5.
  if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
  return v;
}

float Scrollbar::value() const { return Stepped(value_); }

void Scrollbar::Set(float v, bool notify) {
  float nv = Stepped(v);
  bool changed = nv != value_;
  value_ = nv;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(nv);
}

void Scrollbar::SetSize(float s) {
  size_ = Clamp01(s);
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* h = handleRect.Get();
  if (!h) return;
  float s = Clamp01(size_);
  float lo = value() * (1.0f - s);
  if (reversed()) lo = 1.0f - lo - s;
  ui_detail::SetAxisAnchors(h, axis(), lo, lo + s);
}

RectTransform* Scrollbar::Track() const {
  if (RectTransform* h = handleRect.Get())
    if (auto* p = dynamic_cast<RectTransform*>(h->parent())) return p;
  return gameObject()->rectTransform();
}

void Scrollbar::DragTo(const Vec2& world) {
  RectTransform* track = Track();
  if (!track) return;
  Rect r = track->rect();
  int a = axis();
  float length = a == 0 ? r.width : r.height;
  // The handle's low edge can travel only this far. On a track of 200 with size 0.25 that is 150,
  // so a pointer at 100 puts the edge at 75 and the value at 0.5.
  float remaining = length * (1.0f - Clamp01(size_));
  if (remaining <= 0) return;
  Vec2 local = WorldToLocal(track, world) - offset_;
  float corner = local[a] - length * Clamp01(size_) * 0.5f - (a == 0 ? r.x : r.y);
  float v = Clamp01(corner / remaining);
  SetValue(reversed() ? 1.0f - v : v);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  if (auto grab = HandleGrabOffset(Track(), handleRect.Get(), e.worldPosition)) {
    offset_ = *grab;
  } else {
    offset_ = {0, 0};
    DragTo(e.worldPosition);
  }
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (IsInteractable()) DragTo(e.worldPosition);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::Update() {
  Selectable::Update();
  UpdateVisuals();
}

}  // namespace engine
