#pragma once
// A scroll bar: a value 0..1 (the scroll position) and a size 0..1 (the visible fraction,
// the handle's length). The handle's anchors cover [value × (1 − size), … + size] of its
// parent (the sliding area). Dragging the handle moves the value; pressing the track
// outside the handle jumps the handle's centre there.
#include "engine/scene/event.h"
#include "engine/scene/transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"

namespace engine {

class Scrollbar : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  int numberOfSteps = 0;  // 0 or 1: continuous
  EventT<float> onValueChanged;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("handleRect", handleRect);
    v("direction", direction);
    v("value", value_);
    v("size", size_);
    v("numberOfSteps", numberOfSteps);
    v("onValueChanged", onValueChanged);
  }

  float value() const;
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void SetSize(float s);
  void UpdateVisuals();

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnEnable() override;
  void Update() override;

 private:
  void Set(float v, bool notify);
  float Stepped(float v) const;
  RectTransform* Track() const;
  void DragTo(const Vec2& world);
  int axis() const { return SliderAxis(direction); }
  bool reversed() const { return SliderReversed(direction); }

  float value_ = 0.0f;
  float size_ = 0.2f;
  Vec2 offset_{0, 0};
};

}  // namespace engine
