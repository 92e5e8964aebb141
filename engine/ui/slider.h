#pragma once
// A slider: a value between minValue and maxValue (0..1 by default) set by pressing or
// dragging along its track. The fill rect's anchors run from the start to the value and the
// handle's anchors sit at the value, both in their parents (the fill area and the handle
// area, which define the track). Pressing the handle drags it from where it was taken;
// pressing the track jumps there.
#include <optional>

#include "engine/scene/event.h"
#include "engine/scene/transform.h"
#include "engine/ui/selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// Shared by sliders and scroll bars: the axis a direction runs along (0 = x, 1 = y), and
// whether values grow against it.
inline int SliderAxis(SliderDirection d) {
  return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
inline bool SliderReversed(SliderDirection d) {
  return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
// Where a press lands relative to the handle's centre, in the track's space, so a handle
// taken off-centre doesn't jump; none when the press misses the handle.
std::optional<Vec2> HandleGrabOffset(const RectTransform* track, const RectTransform* handle, const Vec2& world);
SCRIVLET_ENUM(SliderDirection, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2},
              {"TopToBottom", 3})

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  EventT<float> onValueChanged;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
    v("direction", direction);
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("wholeNumbers", wholeNumbers);
    v("value", value_);
    v("onValueChanged", onValueChanged);
  }

  float value() const;
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float n);
  // Places the fill and the handle for the current value.
  void UpdateVisuals();

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnEnable() override;
  void Update() override;

 private:
  void Set(float v, bool notify);
  float Clamped(float v) const;
  RectTransform* Track() const;
  void DragTo(const Vec2& world);
  int axis() const { return SliderAxis(direction); }
  bool reversed() const { return SliderReversed(direction); }

  float value_ = 0.0f;
  Vec2 offset_{0, 0};
};

}  // namespace engine
