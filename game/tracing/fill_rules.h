#pragma once
// The per-frame fill rules of a traced stroke, as pure functions over plain values. The
// tracing session applies them to the stroke under the finger every frame; the glyph
// builder and validator run the very same functions with a simulated finger, so what the
// validator proves about a glyph is what a child will get.
#include "engine/core/math.h"

namespace scrivlet::fill_rules {

using engine::Vec2;

// Which rule fills a stroke (stored as a 32-bit integer in authored data).
enum class FillRule : int { Radial = 0, Linear = 1, Point = 2 };

// The engine image's fill methods, by number.
enum ImageFillMethod : int { kHorizontal = 0, kVertical = 1, kRadial90 = 2, kRadial180 = 3, kRadial360 = 4 };

// Origins by number. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial 90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
// Radial 360: 0 bottom, 1 right, 2 top, 3 left.
struct ImageFill {
  int method = kRadial360;
  int origin = 0;
  bool clockwise = true;
  bool operator==(const ImageFill&) const = default;
};

// +1 when the image fills clockwise, -1 otherwise.
float ClockWiseSign(bool clockwise);

// Correction that turns the raw pointer angle (measured from straight below the pivot)
// into an angle measured from the image's fill origin. 0 for methods and origins that
// have no entry.
float AngleOffset(const ImageFill& fill);

// Pointer angle in degrees, 0..360, around `pivot`, measured from the image's origin in
// its fill direction (the result is clamped to 0..360).
float PointerAngle(Vec2 pointer, Vec2 pivot, const ImageFill& fill);

// One radial step. `targetQuarter` (90..360) is the session's state and is updated.
struct RadialStep {
  Vec2 direction{0, 0};   // pointer relative to the pivot
  float angleOffset = 0;
  float clockWiseSign = 0;
  float angle = 0;
  float fillAmount = 0;   // also the value the stroke image gets
  bool rejected = false;  // quarter restriction threw the step out (fill 0)
};
RadialStep Radial(Vec2 pointer, Vec2 centroid, const ImageFill& fill, bool quarterRestriction,
                  float& targetQuarter);

// Linear step: fraction of the way from the stroke's start to its end, with the pointer
// held inside the axis-aligned rectangle spanned by the two ends. `first` and `last` are
// the curve's end points; `reverse` swaps them.
float Linear(Vec2 pointer, Vec2 first, Vec2 last, bool reverse);

// Point step: a dot is full at once.
inline float Point() { return 1.0f; }

// Completion tests; both need every checkpoint passed.
bool FillComplete(int tracedPoints, int pointCount, float fillAmount, float completeOffset);
// LINE mode: the finger closer than 0.5 world units to the end being traced towards.
bool LineComplete(int tracedPoints, int pointCount, Vec2 endPoint, Vec2 clickPosition);
inline constexpr float kLineCompleteDistance = 0.5f;

// Index of the checkpoint to touch next.
int NextCheckpoint(int tracedPoints, int pointCount, bool reverse);

// First touch: the stroke runs in reverse when its last point is strictly nearer to the
// finger than its first (and it has more than one point).
bool TouchStartsReverse(Vec2 pointer, Vec2 firstPoint, Vec2 lastPoint, int pointCount);

// Image fill settings for a stroke traced in reverse, turned so that it fills from the
// end being touched. `hasPoints` false stands for a curve without points.
ImageFill ReverseFill(FillRule rule, const ImageFill& original, Vec2 centroid, Vec2 lastPoint,
                      bool hasPoints = true);

}  // namespace scrivlet::fill_rules
