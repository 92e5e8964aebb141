#pragma once
// A smoother that passes a piecewise cubic Bézier curve through a list of points and
// samples it adaptively: straight parts stay sparse, bends get dense.
#include <vector>

#include "engine/core/math.h"

namespace scrivlet {

class Bezier {
 public:
  static constexpr float MINIMUM_SQR_DISTANCE = 0.01f;
  static constexpr float DIVISION_THRESHOLD = -0.99f;

  std::vector<engine::Vec3> controlPoints;
  int curveCount = 0;

  // Puts each inner point's handles along the direction from its predecessor to its
  // successor, scaled by the distance to that neighbour times `scale`.
  void Interpolate(const std::vector<engine::Vec3>& segmentPoints, float scale);
  engine::Vec3 CalculateBezierPoint(int curveIndex, float t) const;
  // Samples of every segment in order, without repeating the shared end points.
  std::vector<engine::Vec3> GetDrawingPoints2() const;
  std::vector<engine::Vec3> FindDrawingPoints(int curveIndex) const;

 private:
  int FindDrawingPoints(int curveIndex, float t0, float t1, std::vector<engine::Vec3>& points,
                        int insertionIndex) const;
};

}  // namespace scrivlet
