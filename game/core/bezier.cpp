/*
 * Turns a list of points into a smooth cubic curve and then into a polyline that follows it.
 * Interpolate must run first, because it fills controlPoints and curveCount, which the sampling
 * methods read. Neighbouring segments share an end point, so segment c starts at control point 3c.
 */
#include "game/core/bezier.h"

#include <cmath>

namespace scrivlet {

using engine::Vec3;

void Bezier::Interpolate(const std::vector<Vec3>& p, float scale) {
  controlPoints.clear();
  if (p.size() < 2) return;
  size_t k = p.size();
  for (size_t i = 0; i < k; ++i) {
    if (i == 0) {
      controlPoints.push_back(p[0]);
      controlPoints.push_back(p[0] + scale * (p[1] - p[0]));
    } else if (i == k - 1) {
      controlPoints.push_back(p[k - 1] - scale * (p[k - 1] - p[k - 2]));
      controlPoints.push_back(p[k - 1]);
    } else {
      Vec3 tangent = p[i + 1] - p[i - 1];
      float len = glm::length(tangent);
      // Neighbours at the same place give no direction; a zero tangent drops both handles onto the
      // point instead of dividing by zero.
      tangent = len > 1e-5f ? tangent / len : Vec3(0);
      controlPoints.push_back(p[i] - scale * glm::length(p[i] - p[i - 1]) * tangent);
      controlPoints.push_back(p[i]);
      controlPoints.push_back(p[i] + scale * glm::length(p[i + 1] - p[i]) * tangent);
    }
  }
  // Four input points give 2 + 3 + 3 + 2 = 10 control points and (10 - 1) / 3 = 3 segments.
  curveCount = static_cast<int>((controlPoints.size() - 1) / 3);
}

Vec3 Bezier::CalculateBezierPoint(int curveIndex, float t) const {
  size_t n = static_cast<size_t>(curveIndex) * 3;
  const Vec3& q0 = controlPoints[n];
  const Vec3& q1 = controlPoints[n + 1];
  const Vec3& q2 = controlPoints[n + 2];
  const Vec3& q3 = controlPoints[n + 3];
  float u = 1 - t;
  return u * u * u * q0 + 3 * u * u * t * q1 + 3 * u * t * t * q2 + t * t * t * q3;
}

std::vector<Vec3> Bezier::GetDrawingPoints2() const {
  std::vector<Vec3> out;
  for (int c = 0; c < curveCount; ++c) {
    auto pts = FindDrawingPoints(c);
    out.insert(out.end(), c == 0 ? pts.begin() : pts.begin() + 1, pts.end());
  }
  return out;
}

std::vector<Vec3> Bezier::FindDrawingPoints(int curveIndex) const {
  std::vector<Vec3> pts{CalculateBezierPoint(curveIndex, 0), CalculateBezierPoint(curveIndex, 1)};
  FindDrawingPoints(curveIndex, 0, 1, pts, 1);
  return pts;
}

int Bezier::FindDrawingPoints(int curveIndex, float t0, float t1, std::vector<Vec3>& pts, int insertionIndex) const {
  Vec3 left = CalculateBezierPoint(curveIndex, t0);
  Vec3 right = CalculateBezierPoint(curveIndex, t1);
  Vec3 d = left - right;
  if (glm::dot(d, d) < MINIMUM_SQR_DISTANCE) return 0;
  float tMid = (t0 + t1) * 0.5f;
  Vec3 mid = CalculateBezierPoint(curveIndex, tMid);
  auto norm = [](Vec3 v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : Vec3(0);
  };
  Vec3 leftDir = norm(left - mid);
  Vec3 rightDir = norm(right - mid);
  // Seen from the middle, the ends of a straight piece lie in opposite directions, so the dot
  // product is near -1 and splitting stops. The split at t = 0.5 is forced, because a symmetric
  // S-curve looks straight from there.
  if (glm::dot(leftDir, rightDir) > DIVISION_THRESHOLD || std::abs(tMid - 0.5f) < 0.0001f) {
    int added = FindDrawingPoints(curveIndex, t0, tMid, pts, insertionIndex);
    // The left half's points already sit before this slot, which keeps the list in order of t.
    pts.insert(pts.begin() + insertionIndex + added, mid);
    added += 1;
    added += FindDrawingPoints(curveIndex, tMid, t1, pts, insertionIndex + added);
    return added;
  }
  return 0;
}

}  // namespace scrivlet
