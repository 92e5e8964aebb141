/*
 * Checks with hand-worked numbers, and without a scene, the arithmetic that turns a pointer
 * position into a fill amount and decides when a stroke is complete or traced backwards. Radial
 * fills start from the pointer's angle about a pivot, measured from the image's origin in its fill
 * direction. The quarter limit of a radial fill lives in a variable the caller owns and passes to
 * each call, so the order of calls matters in those tests. The other rules take all they need as
 * arguments.
 */
#include "game/tracing/fill_rules.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace scrivlet::fill_rules;

namespace {

// Pointer on the unit circle round the origin at `degrees` measured clockwise from
// straight below (the raw angle of a clockwise radial 360 image with origin bottom).
Vec2 AtClockwiseAngle(float degrees) {
  // Both signs are negative because 0 degrees points down and the angle grows towards the left: 0
  // gives (0, -1) and 90 gives (-1, 0).
  const float r = degrees * engine::kDeg2Rad;
  return {-std::sin(r), -std::cos(r)};
}

// The fields are method, origin and clockwise. For a radial 360 image the origins used here are 0
// bottom, 1 right, 2 top and 3 left.
const ImageFill kBottomClockwise{kRadial360, 0, true};

}  // namespace

TEST(RadialRule, RawAngleAroundThePivot) {
  // Below 0, left 90, above 180, right 270.
  EXPECT_NEAR(PointerAngle({0, -1}, {0, 0}, kBottomClockwise), 0, 1e-3);
  EXPECT_NEAR(PointerAngle({-1, 0}, {0, 0}, kBottomClockwise), 90, 1e-3);
  EXPECT_NEAR(PointerAngle({0, 1}, {0, 0}, kBottomClockwise), 180, 1e-3);
  EXPECT_NEAR(PointerAngle({1, 0}, {0, 0}, kBottomClockwise), 270, 1e-3);
}

TEST(RadialRule, QuarterRestrictionOpensAQuarterAtATime) {
  struct Frame { float angle, fill, target; };
  const Frame frames[] = {{10, 10, 90},   {50, 50, 180},  {100, 100, 270}, {150, 150, 360},
                          {200, 200, 360}, {300, 300, 360}, {359, 359, 360}};
  // The limit carries over from frame to frame, so the rows must run in order. It starts at 90: an
  // angle of 10 leaves it there, 50 opens it to 180, 100 to 270 and 150 to 360, where it stays.
  float target = 90;
  for (const Frame& f : frames) {
    const RadialStep step = Radial(AtClockwiseAngle(f.angle), {0, 0}, kBottomClockwise, true, target);
    EXPECT_NEAR(step.fillAmount, f.fill / 360, 1e-4) << f.angle;
    EXPECT_EQ(target, f.target) << f.angle;
  }
}

// With the limit at 90, a pointer at 200 is turned down: the fill is 0 and the limit does not
// move.
TEST(RadialRule, JumpsAheadAndReturnsToTheStart) {
  float target = 90;
  RadialStep step = Radial(AtClockwiseAngle(200), {0, 0}, kBottomClockwise, true, target);
  EXPECT_EQ(step.fillAmount, 0);
  EXPECT_TRUE(step.rejected);
  EXPECT_EQ(target, 90);

  target = 90;
  // These two calls are made only for their effect on the limit, which goes from 90 to 180 and
  // then to 270.
  Radial(AtClockwiseAngle(50), {0, 0}, kBottomClockwise, true, target);
  Radial(AtClockwiseAngle(100), {0, 0}, kBottomClockwise, true, target);
  ASSERT_EQ(target, 270);
  // Going back to 30 is not a rejection: the fill follows the finger down to 30/360 and the limit
  // closes to 90 again, so the later quarters must be reopened in turn.
  step = Radial(AtClockwiseAngle(30), {0, 0}, kBottomClockwise, true, target);
  EXPECT_NEAR(step.fillAmount, 30.0f / 360, 1e-4);
  EXPECT_EQ(target, 90);

  target = 90;
  // With the quarter restriction off, the same kind of leap is accepted at once: 300 gives 300/360
  // although the limit is 90.
  step = Radial(AtClockwiseAngle(300), {0, 0}, kBottomClockwise, false, target);
  EXPECT_NEAR(step.fillAmount, 300.0f / 360, 1e-4);
}

// The offset brings the chosen origin to angle zero. Origins outside 0 to 3, and the radial 180
// and horizontal rows, expect 0.
TEST(RadialRule, AngleOffsetTable) {
  struct Case { int method, origin; bool clockwise; float offset; };
  const Case cases[] = {
      {kRadial360, 0, true, 0},   {kRadial360, 1, true, 90},  {kRadial360, 1, false, -90},
      {kRadial360, 2, false, -180}, {kRadial360, 3, true, -90}, {kRadial360, 3, false, 90},
      {kRadial90, 0, false, 0},   {kRadial90, 1, false, 90},  {kRadial90, 2, false, -180}, {kRadial90, 3, false, -90},
      {kRadial90, 0, true, -90},  {kRadial90, 1, true, -180}, {kRadial90, 2, true, 90},    {kRadial90, 3, true, 0},
      {kRadial180, 1, true, 0},   {kHorizontal, 1, true, 0},  {kRadial360, 4, true, 0},    {kRadial360, -1, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AngleOffset({c.method, c.origin, c.clockwise}), c.offset)
        << "method " << c.method << " origin " << c.origin << " clockwise " << c.clockwise;
  }
  EXPECT_EQ(ClockWiseSign(true), 1);
  EXPECT_EQ(ClockWiseSign(false), -1);
}

TEST(RadialRule, AngleIsMeasuredFromTheOrigin) {
  struct Case { ImageFill fill; Vec2 pointer; float angle; };
  const Case cases[] = {
      {{kRadial360, 1, true}, {1, -0.1f}, 5.71f},    // right, clockwise: just below the origin
      {{kRadial360, 1, true}, {1, 0.1f}, 354.29f},   // ... and just before it
      {{kRadial360, 1, false}, {1, 0.1f}, 5.71f},    // right, anticlockwise: just above
      {{kRadial360, 2, false}, {-1, 0}, 90},         // top, anticlockwise: the left a quarter on
      {{kRadial360, 3, true}, {0, 1}, 90},           // left, clockwise: the top a quarter on
      {{kRadial360, 0, false}, {1, 0}, 90},          // bottom, anticlockwise: the right
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(PointerAngle(c.pointer, {0, 0}, c.fill), c.angle, 0.01f)
        << "origin " << c.fill.origin << " clockwise " << c.fill.clockwise;
  }
}

TEST(LinearRule, DistanceAlongTheEnds) {
  struct Case { Vec2 pointer; bool reverse; float fill; };
  // Only the part along the stroke counts: (1, 3) on a stroke of length 4 gives 1/4 whatever its
  // height. Points beyond either end clamp to 0 or 1, and reverse measures from the far end, so 1
  // becomes 3/4.
  const Case cases[] = {{{1, 3}, false, 0.25f}, {{-2, 0}, false, 0}, {{9, -1}, false, 1}, {{1, 0}, true, 0.75f}};
  for (const Case& c : cases) EXPECT_NEAR(Linear(c.pointer, {0, 0}, {4, 0}, c.reverse), c.fill, 1e-6);
  EXPECT_EQ(Linear({1, 1}, {2, 2}, {2, 2}, false), 0);  // degenerate stroke: no fill, no NaN
}

TEST(Completion, FillAndLineThresholds) {
  EXPECT_EQ(Point(), 1);
  EXPECT_TRUE(FillComplete(1, 1, Point(), 0.85f));  // a one-point dot completes on its first touch
  EXPECT_FALSE(FillComplete(5, 5, 0.84f, 0.85f));
  EXPECT_TRUE(FillComplete(5, 5, 0.85f, 0.85f));
  // Fill alone is not enough: with 4 of 5 checkpoints traced, even a full image is unfinished. The
  // threshold itself counts as reached, as the line above shows.
  EXPECT_FALSE(FillComplete(4, 5, 1.0f, 0.85f));
  EXPECT_TRUE(LineComplete(5, 5, {0, 0}, {0.49f, 0}));
  // The distance limit for a line is strict: 0.49 completes it and 0.5 does not.
  EXPECT_FALSE(LineComplete(5, 5, {0, 0}, {0.5f, 0}));
  EXPECT_FALSE(LineComplete(4, 5, {0, 0}, {0, 0}));
}

TEST(Checkpoints, DirectionAndOrder) {
  EXPECT_TRUE(TouchStartsReverse({3.9f, 0}, {0, 0}, {4, 0}, 5));
  EXPECT_FALSE(TouchStartsReverse({0.1f, 0}, {0, 0}, {4, 0}, 5));
  EXPECT_FALSE(TouchStartsReverse({2, 0}, {0, 0}, {4, 0}, 5));  // equally near: forwards
  EXPECT_FALSE(TouchStartsReverse({4, 0}, {0, 0}, {4, 0}, 1));  // one point never reverses
  for (int traced = 0; traced < 5; ++traced) {
    // Backwards over five checkpoints, the counts 0 to 4 give the indices 4, 3, 2, 1, 0.
    EXPECT_EQ(NextCheckpoint(traced, 5, true), 4 - traced);
    EXPECT_EQ(NextCheckpoint(traced, 5, false), traced);
  }
}

// A radial image takes the side of the pivot where the last point lies, and its direction flips.
// The longer axis decides, so (5, 1) is right; a tie such as (1, 1) goes to the vertical axis, and
// the pivot itself counts as below. An image starting at the left keeps its origin even when the
// last point is to the right. Linear images swap origins 0 and 1 and keep the clockwise flag, and
// a point is left as it was.
TEST(ReverseFill, TurnsTheImageToTheTouchedEnd) {
  struct Case { FillRule rule; ImageFill original; Vec2 last; ImageFill reversed; };
  const Case cases[] = {
      {FillRule::Radial, {kRadial360, 3, true}, {5, 0}, {kRadial360, 3, false}},   // left stays left
      {FillRule::Radial, {kRadial360, 0, true}, {5, 1}, {kRadial360, 1, false}},   // end to the right
      {FillRule::Radial, {kRadial360, 2, false}, {-5, 1}, {kRadial360, 3, true}},  // to the left
      {FillRule::Radial, {kRadial360, 1, false}, {1, 5}, {kRadial360, 2, true}},   // above
      {FillRule::Radial, {kRadial360, 1, false}, {1, 1}, {kRadial360, 2, true}},   // diagonal: |x| = |y|
      {FillRule::Radial, {kRadial360, 1, true}, {0, -5}, {kRadial360, 0, false}},  // below
      {FillRule::Radial, {kRadial360, 1, true}, {0, 0}, {kRadial360, 0, false}},   // on the pivot
      {FillRule::Linear, {kHorizontal, 1, true}, {0, 0}, {kHorizontal, 0, true}},
      {FillRule::Linear, {kVertical, 0, false}, {0, 0}, {kVertical, 1, false}},
      {FillRule::Point, {kRadial360, 2, true}, {5, 0}, {kRadial360, 2, true}},
  };
  for (const Case& c : cases) {
    const ImageFill r = ReverseFill(c.rule, c.original, {0, 0}, c.last);
    EXPECT_EQ(r, c.reversed) << "rule " << static_cast<int>(c.rule) << " origin " << c.original.origin << " last ("
                             << c.last.x << ", " << c.last.y << ") -> origin " << r.origin << " cw " << r.clockwise;
  }
  // A curve without points only flips the direction.
  EXPECT_EQ(ReverseFill(FillRule::Radial, {kRadial360, 2, true}, {0, 0}, {5, 0}, false), (ImageFill{kRadial360, 2, false}));
}
