#pragma once
// A scroll view: the content rect moves inside the viewport when dragged. Movement past
// the content's edges is free (Unrestricted), springs back (Elastic: the pull weakens the
// further it goes, and on release the content eases back in `elasticity` seconds) or is
// stopped (Clamped). Released with speed, the content keeps moving (inertia) and slows by
// `decelerationRate` per second. All motion runs in LateUpdate on real (unscaled) time,
// after the layout pass, so content sized by a layout is measured correctly.
//
// Positions: bounds are measured in the viewport's local space; the normalized position is
// 0 when the content's left (bottom) edge is at the viewport's left (bottom) edge and 1 at
// the other end; content smaller than the viewport counts as aligned by its pivot. Scroll
// bars, when set, follow the position and move it when dragged.
#include "engine/scene/event.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scrollbar.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };
SCRIVLET_ENUM(MovementType, {"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2})

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the speed left after one second
  Ref<RectTransform> viewport;       // this object's rect when not set
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  EventT<Vec2> onValueChanged;  // the normalized position, after it changed
  Event onBeginDrag;
  Event onEndDrag;

  // Content units per second (in the viewport's space).
  Vec2 velocity{0, 0};

  template <class V>
  void Fields(V& v) {
    v("content", content);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
    v("viewport", viewport);
    v("horizontalScrollbar", horizontalScrollbar);
    v("verticalScrollbar", verticalScrollbar);
    v("onValueChanged", onValueChanged);
    v("onBeginDrag", onBeginDrag);
    v("onEndDrag", onEndDrag);
  }

  Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
  void StopMovement() { velocity = {0, 0}; }
  bool dragging() const { return dragging_; }

  RectTransform* viewRect() const;
  // In the viewport's local space; the content's is widened to the viewport's size along
  // an axis where it is smaller (about its pivot).
  Rect viewBounds() const;
  Rect contentBounds() const;

  // Pointer handlers (a carousel may derive and extend them, or listen to the events).
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(float value, int axis);
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 p);
  void UpdateScrollbars(Vec2 offset);
  void ListenToScrollbars();
  void StopListening();

  bool dragging_ = false;
  Vec2 pointerStart_{0, 0};
  Vec2 contentStart_{0, 0};
  Vec2 prevPosition_{0, 0};
  Rect prevView_{};
  Rect prevContent_{};
  bool havePrev_ = false;
  bool updatingBars_ = false;
  Ref<Scrollbar> hListened_, vListened_;
  int hListener_ = 0, vListener_ = 0;
};

// The critically damped spring step used for elastic movement (speed is updated).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt);

}  // namespace engine
