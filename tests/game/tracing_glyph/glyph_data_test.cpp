/*
 * Feeds small JSON glyph sets to the reader and checks what is kept, what is logged and what
 * geometry comes out. Faults are reported through the log, so the tests capture it and compare its
 * lines with the glyphs that remain. A bad glyph costs only itself, while an unusable file gives
 * an empty set. The last test follows one good glyph from its text through the parsed strokes to
 * points in world space.
 */
#include "game/tracing/glyph/glyph_data.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/tracing/glyph/glyph_geometry.h"

using namespace scrivlet::glyph;

namespace {

// The glyph under test goes ahead of a good "l", so the good one is kept only if the reader
// carries on after the fault.
std::string SetWith(const std::string& broken) {
  return R"({"set": "Lowercase", "glyphs": [)" + broken +
         R"(, {"name": "l", "width": 0.1, "strokes": [{"kind": "linear", "path": ["Tc", "Bc"]}]}]})";
}

}  // namespace

TEST(GlyphData, BrokenGlyphIsNamedAndSkipped) {
  struct Case { const char* glyph; const char* message; };
  // Messages name the field by its path within the glyph, with indices from 0. A glyph without a
  // name is called by its place, glyphs[0]. In the last case the inserted "l" is itself valid, so
  // the duplicate turned down is the one SetWith adds, and one "l" still remains.
  const Case cases[] = {
      {R"({"name": "x", "width": 0.5, "strokes": [{"kind": "wavy", "path": ["Ml", "Br"]}]})",
       "glyph 'x': field 'strokes[0].kind': expected linear, radial or point, got \"wavy\""},
      {R"({"name": "x", "width": 0.5, "strokes": [{"kind": "linear", "path": ["Ml", "Qr"]}]})",
       "glyph 'x': field 'strokes[0].path[1]': expected a named point"},
      {R"({"name": "x", "strokes": [{"kind": "linear", "path": ["Ml", "Br"]}]})", "glyph 'x': field 'width'"},
      {R"({"name": "x", "width": 0.5, "strokes": []})", "glyph 'x': field 'strokes': expected a non-empty list"},
      {R"({"width": 0.5, "strokes": []})", "glyph glyphs[0]: field 'glyphs[0].name'"},
      {R"({"name": "x", "width": 0.5, "strokes": [{"kind": "linear", "path": ["Ml", "Mr", "Br"]}]})",
       "field 'strokes[0].path': a linear stroke is one straight line"},
      {R"({"name": "x", "width": 0.5, "strokes": [{"kind": "radial", "path": ["Tl", {"arc": "o", "from": 9, "to": 3, "dir": "cw"}]}]})",
       "field 'strokes[0].path[1]': arc starts at (0, 0.75) but the pen is at (0, 0)"},
      {R"({"name": "x", "width": 0.5, "strokes": [{"kind": "radial", "path": [{"arc": "o", "from": 13, "to": 3, "dir": "cw"}]}]})",
       "field 'strokes[0].path[0].from': expected a clock position 0..12"},
      {R"({"name": "x", "width": 0.5, "strokes": [{"kind": "radial", "path": [{"arc": "o", "from": 1, "to": 3, "dir": "up"}]}]})",
       "field 'strokes[0].path[0].dir': expected \"cw\" or \"ccw\""},
      {R"({"name": "x", "width": 0.5, "strokes": [{"kind": "linear", "join": "flow", "path": ["Br"]}]})",
       "field 'strokes[0].join': the first stroke cannot continue another"},
      {R"({"name": "x", "width": 0.5, "strokes": [{"kind": "point"}]})", "field 'strokes[0].at': missing"},
      {R"({"name": "l", "width": 0.1, "strokes": [{"kind": "linear", "path": ["Tc", "Bc"]}]})",
       "glyph 'l': field 'name': a glyph of that name is already in the set"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the count below to the errors of that case alone.
    engine::LogCapture log;
    const GlyphSet set = ParseGlyphSet(SetWith(c.glyph), "test.json");
    // Exactly one line is expected, so a fault must not set off further errors. The check also
    // stops the test before Lines()[0] is read from an empty list.
    ASSERT_EQ(log.Lines().size(), 1u) << c.message;
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    // Finding the text at position 0 makes this a test of the beginning of the line. The case's
    // own message is then looked for anywhere in it, which is why some cases give only its latter
    // part.
    EXPECT_EQ(log.Lines()[0].text.rfind("glyphs: test.json: glyph ", 0), 0u) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find(c.message), std::string::npos) << log.Lines()[0].text;
    // The rest of the set loads.
    ASSERT_EQ(set.glyphs.size(), 1u) << c.message;
    EXPECT_EQ(set.glyphs[0].name, "l");
  }
}

TEST(GlyphData, UnreadableFilesGiveEmptySets) {
  // One capture spans all three loads: text that is not JSON, JSON without a glyph list, and a
  // path that cannot be opened. Each must add one error, and none may throw.
  engine::LogCapture log;
  EXPECT_TRUE(ParseGlyphSet("{not json", "bad.json").glyphs.empty());
  EXPECT_TRUE(ParseGlyphSet(R"({"set": "X"})", "nolist.json").glyphs.empty());
  EXPECT_TRUE(LoadGlyphSet("/nonexistent/glyphs.json").glyphs.empty());
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "glyphs: bad.json: not valid JSON; no glyphs loaded from it"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "glyphs: nolist.json: field 'glyphs': expected a list; no glyphs loaded from it"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "glyphs: /nonexistent/glyphs.json: cannot be read; no glyphs loaded from it"));
}

TEST(GlyphData, ModelCoordinatesBecomeWorldCoordinates) {
  // b: the stem from the top line down to the baseline, then the bowl from the stem's
  // middle of the x-height, clockwise (y flips: world y is up, the baseline is 0).
  const GlyphSet set = ParseGlyphSet(SetWith(R"({"name": "b", "width": 0.5, "strokes": [
      {"kind": "linear", "path": ["Tl", "Bl"]},
      {"kind": "radial", "join": "retrace", "path": [[0, 0.75], {"arc": "o", "from": 9, "to": 9, "dir": "cw"}]}]})"),
                                     "b.json");
  const GlyphData* b = set.Find("b");
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->strokes.size(), 2u);
  EXPECT_EQ(b->strokes[1].join, Join::Retrace);
  // An arc from 9 to 9 means a full turn of 360 degrees, not an empty sweep. The point before it
  // only places the pen and makes no segment of its own, so the arc is segment 0.
  EXPECT_EQ(b->strokes[1].segments[0].sweepDegrees, 360);

  const GlyphGeometry g = BuildGlyph(*b);
  const StrokeGeometry& stem = g.strokes[0];
  // Model y runs from 0 at the top line to 1 at the baseline, so world y is 1 - y at the default
  // scale: the stem goes from 1 to 0, and the bowl's start at 0.75 lands on 0.25.
  EXPECT_NEAR(stem.path.front().y, 1.0f, 1e-5);
  EXPECT_NEAR(stem.path.back().y, 0.0f, 1e-5);
  const StrokeGeometry& bowl = g.strokes[1];
  EXPECT_NEAR(bowl.path.front().x, 0.0f, 1e-5);
  EXPECT_NEAR(bowl.path.front().y, 0.25f, 1e-5);
  EXPECT_LT(bowl.signedArea, 0);  // clockwise on screen
  // The bowl's top is at the midline and its right side at the box's right edge.
  float top = 0, right = 0;
  // Both maxima may start from 0 because the expected extremes are positive. Model x is a fraction
  // of the width, so the right edge at 1 becomes 0.5. The path is a list of points that may
  // narrowly miss the true extreme, hence a looser tolerance than for the ends.
  for (Vec2 p : bowl.path) top = std::max(top, p.y), right = std::max(right, p.x);
  EXPECT_NEAR(top, 0.5f, 1e-3);
  EXPECT_NEAR(right, 0.5f, 1e-3);
  EXPECT_EQ(bowl.name, "Path-2-3");
}
