/*
 * Computes how full a stroke is from plain pointer positions, and decides checkpoint order,
 * completion and reversal. The functions keep no state; the one value that lasts between radial
 * steps, the allowed angle, belongs to the caller and is passed by reference.
 */
#include "game/tracing/fill_rules.h"

#include <algorithm>
#include <cmath>

namespace scrivlet::fill_rules {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;

float PlanarDistance(Vec2 a, Vec2 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }
}  // namespace

float ClockWiseSign(bool clockwise) { return clockwise ? 1.0f : -1.0f; }

float AngleOffset(const ImageFill& fill) {
  const float sign = ClockWiseSign(fill.clockwise);
  if (fill.origin < 0 || fill.origin > 3) return 0;
  switch (fill.method) {
    case kRadial90: {
      static constexpr float kCounter[4] = {0, 90, -180, -90};
      static constexpr float kClockwise[4] = {-90, -180, 90, 0};
      return fill.clockwise ? kClockwise[fill.origin] : kCounter[fill.origin];
    }
    case kRadial360: {
      const float table[4] = {0, 90 * sign, -180, -90 * sign};
      return table[fill.origin];
    }
    default:
      return 0;
  }
}

float PointerAngle(Vec2 pointer, Vec2 pivot, const ImageFill& fill) {
  const Vec2 d{pointer.x - pivot.x, pointer.y - pivot.y};
  const float sign = ClockWiseSign(fill.clockwise);
  // Zero is straight below the pivot and grows in the fill direction: clockwise, a pointer
  // directly left gives 90. With origin 1 the offset of 90 makes directly right 0 and below 90.
  float angle = std::atan2(-sign * d.x, -d.y) * kDegreesPerRadian + AngleOffset(fill);
  // Offsets lie between -180 and 90, so the sum never falls under -360 and one turn is enough.
  if (angle < 0) angle += 360;
  return std::clamp(angle, 0.0f, 360.0f);
}

RadialStep Radial(Vec2 pointer, Vec2 centroid, const ImageFill& fill, bool quarterRestriction,
                  float& targetQuarter) {
  RadialStep step;
  step.direction = {pointer.x - centroid.x, pointer.y - centroid.y};
  step.clockWiseSign = ClockWiseSign(fill.clockwise);
  step.angleOffset = AngleOffset(fill);
  step.angle = PointerAngle(pointer, centroid, fill);
  if (quarterRestriction) {
    if (step.angle > targetQuarter) {
      // Ahead of what has been swept so far, or back past the start.
      step.fillAmount = 0;
      step.rejected = true;
      return step;
    }
    // Reaching half the allowed angle opens another quarter: from 90, an angle of 50 allows 180,
    // then 100 allows 270. An angle under 45 that misses that half shrinks the range to 90 again.
    if (step.angle >= targetQuarter * 0.5f) targetQuarter += 90;
    else if (step.angle < 45) targetQuarter = 90;
    targetQuarter = std::clamp(targetQuarter, 90.0f, 360.0f);
  }
  step.fillAmount = std::fabs(step.angle / 360.0f);
  return step;
}

float Linear(Vec2 pointer, Vec2 first, Vec2 last, bool reverse) {
  Vec2 start = reverse ? last : first;
  Vec2 end = reverse ? first : last;
  // From (0,0) to (4,0), a pointer at (3,5) is held to (3,0) and gives 0.75.
  Vec2 p{std::clamp(pointer.x, std::min(start.x, end.x), std::max(start.x, end.x)),
         std::clamp(pointer.y, std::min(start.y, end.y), std::max(start.y, end.y))};
  const float length = PlanarDistance(start, end);
  if (length <= 0) return 0;  // a degenerate stroke cannot fill by distance
  return PlanarDistance(start, p) / length;
}

bool FillComplete(int tracedPoints, int pointCount, float fillAmount, float completeOffset) {
  return tracedPoints == pointCount && fillAmount >= completeOffset;
}

bool LineComplete(int tracedPoints, int pointCount, Vec2 endPoint, Vec2 clickPosition) {
  return tracedPoints == pointCount && PlanarDistance(endPoint, clickPosition) < kLineCompleteDistance;
}

int NextCheckpoint(int tracedPoints, int pointCount, bool reverse) {
  // With five checkpoints and one traced, the next is 1 forwards or 3 in reverse. Once all are
  // traced the result lies outside the list, 5 or -1.
  return reverse ? pointCount - 1 - tracedPoints : tracedPoints;
}

bool TouchStartsReverse(Vec2 pointer, Vec2 firstPoint, Vec2 lastPoint, int pointCount) {
  return pointCount > 1 && PlanarDistance(pointer, lastPoint) < PlanarDistance(pointer, firstPoint);
}

ImageFill ReverseFill(FillRule rule, const ImageFill& original, Vec2 centroid, Vec2 lastPoint,
                      bool hasPoints) {
  ImageFill fill = original;
  switch (rule) {
    case FillRule::Radial: {
      fill.clockwise = !original.clockwise;
      // These cases flip only the direction and keep the origin.
      if (original.origin == 3 || !hasPoints) return fill;
      Vec2 d{lastPoint.x - centroid.x, lastPoint.y - centroid.y};
      const float length = std::sqrt(d.x * d.x + d.y * d.y);
      d = length > 1e-5f ? Vec2{d.x / length, d.y / length} : Vec2{0, 0};
      // The longer axis picks the side, in Radial 360 numbering: an offset of (2,1) gives 1,
      // right. Ties go to the vertical axis, and a last point on the centroid gives 0.
      if (std::fabs(d.x) > std::fabs(d.y)) fill.origin = d.x > 0 ? 1 : 3;
      else fill.origin = d.y > 0 ? 2 : 0;
      return fill;
    }
    case FillRule::Linear:
      fill.origin = original.origin == 0 ? 1 : 0;
      return fill;
    case FillRule::Point:
      return fill;
  }
  return fill;
}

}  // namespace scrivlet::fill_rules
