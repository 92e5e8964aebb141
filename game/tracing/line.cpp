/*
 * Draws strokes as polylines. Line collects points and mirrors them in its LineRenderer;
 * BezierInterpolate then replaces only the drawn positions with a smoothed curve, leaving the
 * collected points as they were. LineAnimation feeds such a Line from a finished list, sliding the
 * last drawn position towards the next point each frame.
 */
#include "game/tracing/line.h"

#include "engine/core/time.h"
#include "engine/scene/scene_object.h"

namespace scrivlet {

using namespace engine;

Bezier& Line::bezier() {
  // One instance serves all lines, so BezierInterpolate copies the result out before another line
  // overwrites it.
  static Bezier shared;
  return shared;
}

void Line::Awake() {
  points.clear();
  lineRenderer = Ref<LineRenderer>(GetComponent<LineRenderer>());
  if (RectTransform* r = gameObject()->rectTransform()) r->SetAnchoredPosition({0, 0});
  if (lineRenderer) {
    lineRenderer->SetWidthMultiplier(width);
    lineRenderer->useWorldSpace = false;
  }
}

void Line::AddPoint(Vec3 point) {
  if (!lineRenderer) return;
  point.z = pointZPosition;
  // The first two points are kept however close they are, which lets LineAnimation add its start
  // twice. After that, at a spacing of 6, a point 4 units from the last is dropped.
  if (points.size() >= 2 && glm::length(point - points.back()) < offsetBetweenPoints) return;
  points.push_back(point);
  lineRenderer->SetPositionCount(static_cast<int>(points.size()));
  lineRenderer->SetPosition(static_cast<int>(points.size()) - 1, point);
}

void Line::SetWidth(float w) {
  width = w;
  if (lineRenderer) lineRenderer->SetWidthMultiplier(w);
}

void Line::SetColor(const Gradient& g) {
  color = g;
  if (lineRenderer) lineRenderer->SetColorGradient(g);
}

void Line::SetSortingOrder(int order) {
  sortingOrder = order;
  if (lineRenderer) lineRenderer->SetSortingOrder(order);
}

void Line::BezierInterpolate(float smoothness) {
  if (points.size() < 2) return;
  bezier().Interpolate(points, smoothness);
  bezierDrawingPoints = bezier().GetDrawingPoints2();
  if (lineRenderer) lineRenderer->SetPositions(bezierDrawingPoints);
}

void Line::Reset() {
  if (lineRenderer) lineRenderer->SetPositionCount(0);
  points.clear();
}

void LineAnimation::Run(std::vector<Vec3> pts, Line* l, Event* doneEvent) {
  if (!l || pts.size() < 2) return;
  points = std::move(pts);
  line = Ref<Line>(l);
  // Held as a plain pointer, so the event must outlive the animation.
  animationDoneEvent = doneEvent;
  l->AddPoint(points[0]);
  // The second copy of the start is the moving tip, at currentPointIndex + 1; the first stays as
  // the anchor.
  l->AddPoint(points[0]);
  currentPoint = points[0];
  targetPoint = points[1];
  currentPoint.z = targetPoint.z = l->pointZPosition;
  currentPointIndex = 0;
  animateLine = true;
}

void LineAnimation::Update() {
  if (!animateLine) return;
  Line* l = line.Get();
  if (!l) {
    animateLine = false;
    return;
  }
  // With three points the index ends at 2, and the Update after the last arrival signals once.
  if (currentPointIndex >= static_cast<int>(points.size()) - 1) {
    animateLine = false;
    if (animationDoneEvent) animationDoneEvent->Invoke();
    return;
  }
  LineRenderer* r = l->lineRenderer.Get();
  auto setTip = [&](const Vec3& p) {
    // The spacing rule may have dropped a reached point: skip positions past the end.
    if (r && currentPointIndex + 1 < r->positionCount()) r->SetPosition(currentPointIndex + 1, p);
  };
  if (glm::length(Vec2(targetPoint - currentPoint)) > 0.1f) {
    currentPoint = MoveTowards(currentPoint, targetPoint, speed * Time::deltaTime);
    currentPoint.z = l->pointZPosition;
    setTip(currentPoint);
  } else {
    setTip(targetPoint);
    currentPoint = targetPoint;
    ++currentPointIndex;
    if (currentPointIndex + 1 < static_cast<int>(points.size())) {
      l->AddPoint(targetPoint);
      targetPoint = points[static_cast<size_t>(currentPointIndex) + 1];
      targetPoint.z = l->pointZPosition;
    }
  }
}

}  // namespace scrivlet
