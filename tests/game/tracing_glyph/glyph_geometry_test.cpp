#include "game/tracing/glyph/glyph_geometry.h"

#include <gtest/gtest.h>

using namespace scrivlet::glyph;

TEST(GuideCurve, SmoothingAndCentroid) {
  // Two points are kept as they are; the centroid is their midpoint.
  const std::vector<Vec2> two{{0, 0}, {2, 4}};
  EXPECT_EQ(SmoothCurve(two, 0.3f), two);
  EXPECT_EQ(CurveCentroid(two, 1, 0.3f), Vec2(1, 2));
  // Three points on a line stay on it, from the first to the last.
  const std::vector<Vec2> smooth = SmoothCurve({{0, 0}, {1, 0}, {2, 0}}, 0.3f);
  ASSERT_GE(smooth.size(), 3u);
  EXPECT_EQ(smooth.front(), Vec2(0, 0));
  EXPECT_EQ(smooth.back(), Vec2(2, 0));
  for (Vec2 p : smooth) EXPECT_EQ(p.y, 0);
  // A quarter circle bends: the samples pass through every input point.
  std::vector<Vec2> arc;
  for (int i = 0; i <= 6; ++i) arc.push_back({std::cos(i * 0.2618f) * 3, std::sin(i * 0.2618f) * 3});
  const std::vector<Vec2> bent = SmoothCurve(arc, 0.3f);
  for (Vec2 p : arc) {
    bool found = false;
    for (Vec2 q : bent) found |= glm::length(p - q) < 1e-5f;
    EXPECT_TRUE(found) << p.x << ", " << p.y;
  }
}

TEST(GlyphBuilder, ShortSweepsGetALowerThreshold) {
  // The top of a 2 sweeps about half a turn round its centroid: its radial 360 image can
  // only fill about half way, so 0.85 could never be reached.
  const GlyphSet set = ParseGlyphSet(R"({"set": "Numbers", "glyphs": [{"name": "2", "width": 0.6, "strokes": [
      {"kind": "radial", "path": [{"arc": [0.5, 0.3, 0.5, 0.3], "from": 9.33, "to": 3, "dir": "cw"}]}]}]})", "2.json");
  const StrokeGeometry s = BuildGlyph(set.glyphs.at(0)).strokes.at(0);
  EXPECT_EQ(s.fill.method, scrivlet::fill_rules::kRadial360);
  EXPECT_TRUE(s.fill.clockwise);
  EXPECT_LT(std::min(s.forwardReach, s.reverseReach), 0.85f);
  EXPECT_LE(s.completeOffset, std::min(s.forwardReach, s.reverseReach) - 0.05f);
  EXPECT_NEAR(s.imageRect.center().x, s.centroid.x, 1e-5);
  EXPECT_NEAR(s.imageRect.center().y, s.centroid.y, 1e-5);
  EXPECT_FLOAT_EQ(s.imageRect.width, s.imageRect.height);
  for (bool fromEnd : {false, true}) {
    const TraceResult r = SimulateTrace(s, fromEnd, {}, s.completeOffset);
    EXPECT_TRUE(r.completed) << fromEnd;
    EXPECT_EQ(r.reverse, fromEnd);
  }
  EXPECT_FALSE(SimulateTrace(s, true, {}, 0.85f).completed);  // the lower threshold was needed
}

TEST(GlyphBuilder, ClosedCurvesLeaveTheirEndsApart) {
  const GlyphSet set = ParseGlyphSet(R"({"set": "Shapes", "glyphs": [{"name": "circle", "width": 1, "strokes": [
      {"kind": "radial", "path": [{"arc": "O", "from": 12, "to": 12, "dir": "ccw"}]}]}]})", "o.json");
  const StrokeGeometry s = BuildGlyph(set.glyphs.at(0)).strokes.at(0);
  EXPECT_GE(glm::length(s.checkpoints.front() - s.checkpoints.back()), BuildOptions{}.minEndGap);
  // The printed circle stays closed.
  EXPECT_LT(glm::length(s.path.front() - s.path.back()), 1e-4f);
  EXPECT_EQ(s.completeOffset, 0.85f);
}

TEST(GlyphBuilder, LinearStrokesFillAlongTheirLongerAxisFromTheStart) {
  const GlyphSet set = ParseGlyphSet(R"({"set": "Uppercase", "glyphs": [{"name": "Z", "width": 0.8, "strokes": [
      {"kind": "linear", "path": ["Tl", "Tr"]}, {"kind": "linear", "join": "flow", "path": ["Bl"]},
      {"kind": "linear", "join": "flow", "path": ["Br"]}]}]})", "z.json");
  const GlyphGeometry g = BuildGlyph(set.glyphs.at(0));
  using scrivlet::fill_rules::ImageFill;
  EXPECT_EQ(g.strokes[0].fill, (ImageFill{scrivlet::fill_rules::kHorizontal, 0, true}));  // from the left
  EXPECT_EQ(g.strokes[1].fill, (ImageFill{scrivlet::fill_rules::kVertical, 1, true}));    // 0.8 across, 1 down: from the top
  EXPECT_EQ(g.strokes[1].reverseFill.origin, 0);
  EXPECT_EQ(g.strokes[1].startMarker, g.strokes[0].endMarker);  // the flow shares its point
  EXPECT_EQ(g.strokes[2].number, 3);
}
