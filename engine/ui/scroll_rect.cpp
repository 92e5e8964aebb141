/*
 * Moves the content by writing its anchored position, and measures it against the view in the
 * viewport's local space. The drag handlers place the content relative to where the drag began,
 * and do nothing until OnBeginDrag has succeeded. LateUpdate springs or glides released content,
 * samples the speed of dragged content, then compares bounds and position with the previous frame
 * to update the scrollbars and send onValueChanged. CalculateOffset decides for all of these how
 * far the content is past an edge.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_util.h"

namespace engine {

namespace {
constexpr float kEdge = 0.001f;

// Turns a pull of `over` past the edge into the distance shown, keeping its sign and levelling off
// towards viewSize. In a 200 unit view a pull of 100 gives (1 - 1 / 1.275) * 200, about 43.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}
Vec2 Min(const Rect& r) { return {r.x, r.y}; }
Vec2 Max(const Rect& r) { return {r.xMax(), r.yMax()}; }
Vec2 Size(const Rect& r) { return {r.width, r.height}; }
}  // namespace

float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) and stays between 0 and 1 for positive dt, so a long frame cannot make
  // the spring diverge.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    speed = 0.0f;
  }
  return out;
}

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return gameObject() ? gameObject()->rectTransform() : nullptr;
}

Rect ScrollRect::viewBounds() const {
  RectTransform* v = viewRect();
  return v ? v->rect() : Rect{};
}

Rect ScrollRect::contentBounds() const {
  RectTransform* c = content.Get();
  RectTransform* v = viewRect();
  if (!c || !v) return {};
  auto corners = c->GetWorldCorners();
  Vec2 mn(1e30f, 1e30f), mx(-1e30f, -1e30f);
  for (const Vec3& w : corners) {
    Vec2 l = WorldToLocal(v, {w.x, w.y});
    mn = glm::min(mn, l);
    mx = glm::max(mx, l);
  }
  Rect view = v->rect();
  Vec2 size = mx - mn;
  Vec2 center = (mn + mx) * 0.5f;
  Vec2 pivot = c->pivot();
  // Growing about the pivot keeps the pivot's side in place. With a view height of 100, content of
  // 60 and pivot y 1, the excess is 40, the centre drops by 20 and the top edge stays where it
  // was.
  for (int a = 0; a < 2; ++a) {
    float excess = Size(view)[a] - size[a];
    if (excess > 0) {
      center[a] -= excess * (pivot[a] - 0.5f);
      size[a] = Size(view)[a];
    }
  }
  return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

float ScrollRect::NormalizedPosition(int axis) const {
  Rect cb = contentBounds(), vb = viewBounds();
  float hidden = Size(cb)[axis] - Size(vb)[axis];
  // Nothing is hidden, so there is no range to divide by; the result is just one end or the other.
  if (hidden <= 0.0f) return Min(vb)[axis] > Min(cb)[axis] + kEdge ? 1.0f : 0.0f;
  return (Min(vb)[axis] - Min(cb)[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  SetNormalizedPosition(p.x, 0);
  SetNormalizedPosition(p.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content.Get();
  if (!c) return;
  Rect cb = contentBounds(), vb = viewBounds();
  float hidden = Size(cb)[axis] - Size(vb)[axis];
  // Inverse of NormalizedPosition: with 200 units hidden, 0.25 puts the content's low edge 50
  // below the view's. The anchored position then shifts by the same distance the edge has to
  // travel. Values outside 0..1 are not clamped.
  float wantedMin = Min(vb)[axis] - value * hidden;
  Vec2 pos = c->anchoredPosition();
  float moved = pos[axis] + wantedMin - Min(cb)[axis];
  if (std::abs(moved - pos[axis]) > 0.01f) {
    pos[axis] = moved;
    c->SetAnchoredPosition(pos);
    velocity[axis] = 0;
  }
}

// Returns the correction that would bring the content back to the view's edge if it first moved by
// `delta`; zero means no correction is needed. Content whose left edge would sit 10 units inside
// the view gives x = -10.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset(0, 0);
  if (movementType == MovementType::Unrestricted) return offset;
  Rect cb = contentBounds(), vb = viewBounds();
  Vec2 mn = Min(cb) + delta, mx = Max(cb) + delta;
  Vec2 minOffset = Min(vb) - mn, maxOffset = Max(vb) - mx;
  if (horizontal) {
    if (minOffset.x < -kEdge) offset.x = minOffset.x;
    else if (maxOffset.x > kEdge) offset.x = maxOffset.x;
  }
  if (vertical) {
    // Content shorter than the view rests against the top.
    if (maxOffset.y > kEdge) offset.y = maxOffset.y;
    else if (minOffset.y < -kEdge) offset.y = minOffset.y;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  Vec2 cur = c->anchoredPosition();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  ui_detail::SetAnchoredPosition(c, p);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* v = viewRect();
  RectTransform* c = content.Get();
  if (!isActiveAndEnabled() || !v || !c) return;
  pointerStart_ = WorldToLocal(v, e.worldPosition);
  contentStart_ = c->anchoredPosition();
  dragging_ = true;
  onBeginDrag.Invoke();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* v = viewRect();
  RectTransform* c = content.Get();
  if (!dragging_ || !isActiveAndEnabled() || !v || !c) return;
  Vec2 local = WorldToLocal(v, e.worldPosition);
  // Measured from the start of the drag rather than from the last event, so the edge correction
  // and rubber band below do not accumulate.
  Vec2 pos = contentStart_ + (local - pointerStart_);
  Vec2 offset = CalculateOffset(pos - c->anchoredPosition());
  pos += offset;
  if (movementType == MovementType::Elastic) {
    Vec2 view = Size(viewBounds());
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0) pos[a] -= RubberDelta(offset[a], view[a]);
  }
  SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  if (!dragging_) return;
  dragging_ = false;
  onEndDrag.Invoke();
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c || !viewRect()) return;
  float dt = Time::unscaledDeltaTime;
  Vec2 offset = CalculateOffset({0, 0});
  if (dt > 0) {
    if (!dragging_ && (offset != Vec2(0, 0) || velocity != Vec2(0, 0))) {
      Vec2 pos = c->anchoredPosition();
      for (int a = 0; a < 2; ++a) {
        if (movementType == MovementType::Elastic && offset[a] != 0) {
          float speed = velocity[a];
          pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], speed, elasticity, dt);
          if (std::abs(speed) < 1.0f) speed = 0;
          // Slow and a fraction of a unit away: land exactly, so a settled view stops
          // writing its transform.
          if (speed == 0) pos[a] = c->anchoredPosition()[a] + offset[a];
          velocity[a] = speed;
        } else if (inertia) {
          // Raising the rate to the power of dt makes the slowdown independent of frame rate: at
          // 0.135, a speed of 1000 is 135 after one second, however many frames that took.
          velocity[a] *= std::pow(decelerationRate, dt);
          if (std::abs(velocity[a]) < 1.0f) velocity[a] = 0;
          pos[a] += velocity[a] * dt;
        } else {
          velocity[a] = 0;
        }
      }
      if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
      SetContentAnchoredPosition(pos);
    }
    if (dragging_ && inertia) {
      // Has to run before prevPosition_ is updated below. The blend smooths uneven pointer
      // movement: a frame of 0.02 s takes 20% of the new speed, and from 0.1 s on it takes all of
      // it.
      Vec2 now = (c->anchoredPosition() - prevPosition_) / dt;
      velocity = glm::mix(velocity, now, std::min(1.0f, dt * 10.0f));
    }
  }
  Rect vb = viewBounds(), cb = contentBounds();
  Vec2 pos = c->anchoredPosition();
  // The first run only fills the bars and the stored values; listeners hear about changes from
  // then on.
  if (!havePrev_ || !(vb == prevView_) || !(cb == prevContent_) || pos != prevPosition_) {
    UpdateScrollbars(CalculateOffset({0, 0}));
    if (havePrev_) onValueChanged.Invoke(normalizedPosition());
    prevView_ = vb;
    prevContent_ = cb;
    prevPosition_ = pos;
    havePrev_ = true;
  }
}

void ScrollRect::UpdateScrollbars(Vec2 offset) {
  Rect vb = viewBounds(), cb = contentBounds();
  // SetValue notifies this object's own listeners too. Without the flag, a bar with steps would
  // send its rounded value back and snap the content to it.
  updatingBars_ = true;
  if (Scrollbar* h = horizontalScrollbar.Get()) {
    // Pulling past the edge shortens the handle: a view of 100 over content of 400 gives 0.25, and
    // 20 units past the edge gives 0.2.
    h->SetSize(cb.width > 0 ? Clamp01((vb.width - std::abs(offset.x)) / cb.width) : 1.0f);
    h->SetValue(horizontalNormalizedPosition());
  }
  if (Scrollbar* v = verticalScrollbar.Get()) {
    v->SetSize(cb.height > 0 ? Clamp01((vb.height - std::abs(offset.y)) / cb.height) : 1.0f);
    v->SetValue(verticalNormalizedPosition());
  }
  updatingBars_ = false;
}

void ScrollRect::ListenToScrollbars() {
  // Dropping earlier listeners first prevents double registration. The bars are remembered
  // separately, so the right ones are released even if the fields change meanwhile.
  StopListening();
  if (Scrollbar* h = horizontalScrollbar.Get()) {
    hListened_ = Ref<Scrollbar>(h);
    hListener_ = h->onValueChanged.AddListener([this](float v) {
      if (!updatingBars_) SetHorizontalNormalizedPosition(v);
    });
  }
  if (Scrollbar* v = verticalScrollbar.Get()) {
    vListened_ = Ref<Scrollbar>(v);
    vListener_ = v->onValueChanged.AddListener([this](float x) {
      if (!updatingBars_) SetVerticalNormalizedPosition(x);
    });
  }
}

void ScrollRect::StopListening() {
  if (Scrollbar* h = hListened_.Get()) h->onValueChanged.RemoveListener(hListener_);
  if (Scrollbar* v = vListened_.Get()) v->onValueChanged.RemoveListener(vListener_);
  hListened_.Reset();
  vListened_.Reset();
}

void ScrollRect::OnEnable() { ListenToScrollbars(); }

void ScrollRect::OnDisable() {
  StopListening();
  dragging_ = false;
  velocity = {0, 0};
}

}  // namespace engine
