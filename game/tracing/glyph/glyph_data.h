#pragma once
// Authored stroke data of letters, digits and shapes (assets/glyphs/*.json), as written by
// hand on the four-line guide: y grows downwards, T = 0 (top line), M = 0.5 (midline),
// B = 1 (baseline), D = 1.5 (descender line), one unit = the cap height; x runs from 0 to 1
// across the glyph's box, whose width is given in cap heights. See assets/glyphs/README.md.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "game/tracing/fill_rules.h"

namespace scrivlet::glyph {

using engine::Vec2;
using StrokeKind = fill_rules::FillRule;

// How a traced stroke begins relative to the one before it.
enum class Join {
  Lift,     // the pen is lifted: a new pen stroke with its own start
  Flow,     // the same pen stroke goes on: starts where the previous traced stroke ended
  Retrace,  // the pen went back along the previous stroke without lifting; starts on it
};

struct Segment {
  enum class Type { Line, Arc };
  Type type = Type::Line;
  Vec2 to{0, 0};  // Line: end point (model coordinates)
  // Arc: ellipse (centre, radii in model units: rx in box widths, ry in cap heights),
  // start and end angle in degrees clockwise on screen from 12 o'clock, and the direction.
  Vec2 center{0, 0};
  Vec2 radii{0, 0};
  float fromDegrees = 0;
  float sweepDegrees = 0;  // > 0, up to 360
  bool clockwise = false;
};

struct StrokeData {
  StrokeKind kind = StrokeKind::Linear;
  Join join = Join::Lift;
  Vec2 start{0, 0};               // model coordinates
  std::vector<Segment> segments;  // empty for a point stroke
};

struct GlyphData {
  std::string set;   // the set's name ("Uppercase", "Lowercase", "Numbers", "Shapes")
  std::string name;  // "A", "a", "0", "circle"
  std::string file;  // where it was read from, for messages
  float width = 1;   // box width in cap heights
  std::vector<StrokeData> strokes;
};

struct GlyphSet {
  std::string name;
  std::string file;
  std::vector<GlyphData> glyphs;
  const GlyphData* Find(std::string_view glyphName) const;
};

// Parses one set. Every problem is logged as an error naming the file, the glyph and the
// field; a broken glyph is skipped and the others are kept. A file that cannot be read or
// is not JSON gives an empty set.
GlyphSet ParseGlyphSet(std::string_view jsonText, const std::string& fileLabel);
GlyphSet LoadGlyphSet(const std::string& path);

// The four sets of the game, in teaching order, from a directory holding uppercase.json,
// lowercase.json, digits.json and shapes.json.
std::vector<GlyphSet> LoadGlyphSets(const std::string& directory);
inline constexpr const char* kGlyphFiles[] = {"uppercase.json", "lowercase.json", "digits.json", "shapes.json"};

// Position on an arc at `degrees` (clockwise from 12 o'clock on screen), model coordinates.
Vec2 ArcPoint(const Segment& arc, float degrees);
Vec2 ArcStart(const Segment& arc);
Vec2 ArcEnd(const Segment& arc);
Vec2 SegmentEnd(const Segment& segment);

const char* KindName(StrokeKind kind);

}  // namespace scrivlet::glyph
