/*
 * Turns a stroke's checkpoint transforms into a smoothed path in world space and finds its
 * centroid. On start-up all checkpoints are hidden, then the first and last are shown again. The
 * path is computed once, on the first Init, and ReInit forces a new computation.
 */
#include "game/tracing/curve.h"

#include "engine/scene/scene_object.h"
#include "game/core/common_util.h"
#include "game/tracing/tracing_path.h"

namespace scrivlet {

using namespace engine;

// One interpolator serves all curves, so CalculateBezierPoints has to copy its result out before
// another curve uses it.
Bezier& Curve::bezier() {
  static Bezier shared;
  return shared;
}

void Curve::InitPoints() {
  TracingPath* path = gameObject()->GetComponentInParent<TracingPath>();
  int n = static_cast<int>(points.size());
  for (int i = 0; i < n; ++i) {
    Transform* p = points[static_cast<size_t>(i)].Get();
    if (!p) continue;
    bool end = i == 0 || i == n - 1;
    p->gameObject()->SetActive(end);
    if (path && i == 0 && path->firstNumber) path->firstNumber->SetPosition(p->position());
    if (path && i == n - 1 && path->secondNumber) path->secondNumber->SetPosition(p->position());
  }
}

void Curve::Init() {
  if (initialized) return;
  initialized = true;
  CalculateBezierPoints();
  Vec2 c = bezierPoints.empty() ? Vec2(0) : CommonUtil::GetCentroid(bezierPoints);
  centroid = {c.x, c.y, 0};
}

void Curve::CalculateBezierPoints() {
  bezierPoints.clear();
  // Dropping dead references shifts later indices and lowers pointCount(), the number that
  // tracedPoints must reach for completion.
  std::erase_if(points, [](const Ref<Transform>& p) { return !p; });
  for (auto& p : points) bezierPoints.push_back(p->position());
  // With fewer than three points there is nothing to smooth, and the raw positions serve as the
  // path.
  if (bezierPoints.size() < 3) return;
  bezier().Interpolate(bezierPoints, smoothness);
  bezierPoints = bezier().GetDrawingPoints2();
}

float Curve::WorldPointRadius() const {
  const Transform* t = transform();
  // Transforms an offset along local x, so scaling by parents counts.
  return glm::length(Vec2(t->TransformPoint({pointColliderRadius, 0, 0}) - t->TransformPoint(Vec3(0))));
}

Transform* Curve::GetFirstPoint() const { return points.empty() ? nullptr : points.front().Get(); }
Transform* Curve::GetLastPoint() const { return points.empty() ? nullptr : points.back().Get(); }

void Curve::DisablePoints() {
  for (auto& p : points)
    if (p) p->gameObject()->SetActive(false);
}

void Curve::SetPointActiveValue(bool value, int i) {
  if (i < 0 || i >= static_cast<int>(points.size())) return;
  if (Transform* p = points[static_cast<size_t>(i)].Get()) p->gameObject()->SetActive(value);
}

}  // namespace scrivlet
