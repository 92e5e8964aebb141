#include "game/tracing/glyph/glyph_validator.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"

using namespace scrivlet::glyph;

namespace {

std::vector<Finding> Validate(const std::string& set, const std::string& glyph) {
  const GlyphSet s = ParseGlyphSet(R"({"set": ")" + set + R"(", "glyphs": [)" + glyph + "]}", "test.json");
  EXPECT_EQ(s.glyphs.size(), 1u);
  if (s.glyphs.empty()) return {};
  return ValidateGlyph(s.glyphs[0], BuildGlyph(s.glyphs[0]));
}

bool Mentions(const std::vector<Finding>& findings, const std::string& text) {
  for (const Finding& f : findings)
    if (ToString(f).find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(GlyphValidator, EveryGlyphOfTheModelIsValidAndTraceable) {
  engine::LogCapture log;
  const auto sets = LoadGlyphSets(std::string(SCRIVLET_SOURCE_DIR) + "/assets/glyphs");
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  ASSERT_EQ(sets.size(), 4u);
  // The curve's centroid depends a little on the size the glyph is shown at: hold at
  // a unit cap height, at a few world units and at pixel-like sizes.
  for (float scale : {1.0f, 4.0f, 300.0f}) {
    BuildOptions build;
    build.worldScale = scale;
    for (const Finding& f : ValidateSets(sets, build)) ADD_FAILURE() << "scale " << scale << ": " << ToString(f);
  }
}

TEST(GlyphValidator, CatchesGlyphsThatBreakTheModel) {
  struct Case { const char* set; const char* glyph; const char* finding; };
  const Case cases[] = {
      // A mirrored b: the bowl anticlockwise makes a d-like motion.
      {"Lowercase", R"({"name": "b", "width": 0.5, "strokes": [{"kind": "linear", "path": ["Tl", "Bl"]},
         {"kind": "radial", "join": "retrace", "path": [[0, 0.75], {"arc": "o", "from": 9, "to": 9, "dir": "ccw"}]}]})",
       "Lowercase/b: curves turn \"a\""},
      // l drawn upwards starts at the baseline.
      {"Lowercase", R"({"name": "l", "width": 0.1, "strokes": [{"kind": "linear", "path": ["Bc", "Tc"]}]})",
       "Lowercase/l stroke 1: starts at the baseline"},
      // A narrow t: the crossbar starts just under a finger's width from the stem.
      {"Lowercase", R"({"name": "t", "width": 0.36, "strokes": [{"kind": "linear", "path": ["Tc", "Bc"]},
         {"kind": "linear", "path": [[0, 0.5], [1, 0.5]]}]})",
       "Lowercase/t stroke 2: start (0, 0.5) is 0.194 from a checkpoint of stroke 1"},
      // i with its dot too low, and an o as tall as a capital.
      {"Lowercase", R"({"name": "i", "width": 0.1, "strokes": [{"kind": "linear", "path": ["Mc", "Bc"]},
         {"kind": "point", "at": [0.5, 0.1]}]})",
       "Lowercase/i stroke 2: dot at height 0.9"},
      {"Lowercase", R"({"name": "o", "width": 0.5, "strokes": [{"kind": "radial", "path": [{"arc": "O", "from": 12, "to": 12, "dir": "ccw"}]}]})",
       "Lowercase/o: x-height top at 1"},
      // A curve that is not in the model's table of turns.
      {"Lowercase", R"({"name": "l", "width": 0.1, "strokes": [{"kind": "radial", "path": ["Tc", {"arc": [0.5, 0.5, 0.5, 0.5], "from": 12, "to": 6, "dir": "cw"}]}]})",
       "model says \"\""},
      // A retrace that does not start on the stroke before it.
      {"Lowercase", R"({"name": "n", "width": 0.5, "strokes": [{"kind": "linear", "path": ["Ml", "Bl"]},
         {"kind": "radial", "join": "retrace", "path": [[0.3, 0.62], {"arc": [0.65, 0.62, 0.35, 0.12], "from": 9, "to": 3, "dir": "cw"}, "Br"]}]})",
       "retrace start"},
  };
  for (const Case& c : cases) {
    const std::vector<Finding> findings = Validate(c.set, c.glyph);
    std::string all;
    for (const Finding& f : findings) all += ToString(f) + "\n";
    EXPECT_TRUE(Mentions(findings, c.finding)) << "expected: " << c.finding << "\ngot:\n" << all;
  }
}

TEST(GlyphValidator, SetsMustHoldTheModelsGlyphsInOrder) {
  GlyphSet shapes = ParseGlyphSet(R"({"set": "Shapes", "glyphs": [
      {"name": "circle", "width": 1, "strokes": [{"kind": "radial", "path": [{"arc": "O", "from": 12, "to": 12, "dir": "ccw"}]}]}]})",
                                  "s.json");
  const std::vector<Finding> findings = ValidateSets({shapes});
  EXPECT_TRUE(Mentions(findings, "Shapes: holds [circle ], not the model's glyphs in order"));
}

TEST(GlyphValidator, StrokeNames) {
  int from = 0, to = 0;
  EXPECT_TRUE(ParseStrokeName("Stroke-3-4", from, to));
  EXPECT_EQ(from, 3);
  EXPECT_EQ(to, 4);
  EXPECT_FALSE(ParseStrokeName("Path-3", from, to));
  EXPECT_FALSE(ParseStrokeName("Path-a-4", from, to));
  EXPECT_FALSE(ParseStrokeName("Path-3-4x", from, to));
}

TEST(GlyphValidator, AFingerKeptDownMeetsEachStrokeAtItsStart) {
  const auto sets = LoadGlyphSets(std::string(SCRIVLET_SOURCE_DIR) + "/assets/glyphs");
  ASSERT_EQ(sets.size(), 4u);
  const GlyphData* b = nullptr;
  for (const GlyphData& g : sets[1].glyphs) if (g.name == "b") b = &g;
  ASSERT_NE(b, nullptr);
  // The way back up b's stem: from the stem's foot to the bowl's first checkpoint.
  const GlyphGeometry geometry = BuildGlyph(*b);
  const std::vector<Vec2> way = LeadIn(geometry.strokes[0], geometry.strokes[1]);
  ASSERT_FALSE(way.empty());
  EXPECT_LT(glm::distance(way.front(), geometry.strokes[0].endMarker), 1e-4f);
  EXPECT_LT(glm::distance(way.back(), geometry.strokes[1].startMarker), 1e-4f);
  EXPECT_TRUE(LeadIn(geometry.strokes[0], BuildGlyph(sets[1].glyphs[0]).strokes[0]).empty()) << "a lifted pen has no way in";

  // Without the clearance the bowls of b and p end so near their stems that a finger
  // going back up the stem touches the bowl's end first and takes it backwards.
  BuildOptions unguarded;
  unguarded.flowClearance = 0;
  std::set<std::string> caught;
  for (const Finding& f : ValidateSets(sets, unguarded))
    if (ToString(f).find("meets its end before its start") != std::string::npos) caught.insert(f.glyph);
  EXPECT_TRUE(caught.count("Lowercase/b"));
  EXPECT_TRUE(caught.count("Lowercase/p"));
}
