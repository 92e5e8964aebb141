/*
 * Turns hand-written JSON stroke descriptions into checked model data, one set per file. Loading
 * narrows from directory to file, set, glyph, stroke and finally path elements, while a pen
 * position carried along the path ties an element to the place where the one before it ended. The
 * parsers of glyphs, strokes, path elements and arcs throw a ParseError at the first problem;
 * ParseGlyphSet catches it per glyph, logs it and goes on with the next. Strokes must be parsed in
 * their written order, because a flowing stroke takes its start from its predecessor.
 */
#include "game/tracing/glyph/glyph_data.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/scene/json_read.h"

namespace scrivlet::glyph {

using nlohmann::json;

namespace {

// Two model points closer than this count as the same point (continuity of a path).
constexpr float kJoinTolerance = 0.03f;

// Carries one problem from deep in the parsing up to ParseGlyphSet, which adds the file and glyph
// to the message. It does not derive from std::exception, so it needs its own catch clause.
struct ParseError {
  std::string field;
  std::string what;
};

std::string Describe(const json& j) { return engine::DescribeJson(j); }

// Model x is a fraction of the box width and y is in cap heights, so x is scaled first to get a
// distance in cap heights. In a box 0.6 wide, an x difference of 0.05 counts as 0.03.
float ModelDistance(Vec2 a, Vec2 b, float width) {
  const float dx = (a.x - b.x) * width, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// "Tl", "Mc", "Br", "Dr" ... or [x, y].
std::optional<Vec2> ParsePoint(const json& j) {
  // The row letter comes first and the column letter second, the reverse of the x, y order of the
  // array form: "Br" gives {1, 1} and "Dl" gives {0, 1.5}.
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s.size() != 2) return std::nullopt;
    float y, x;
    switch (s[0]) {
      case 'T': y = 0.0f; break;
      case 'M': y = 0.5f; break;
      case 'B': y = 1.0f; break;
      case 'D': y = 1.5f; break;
      default: return std::nullopt;
    }
    switch (s[1]) {
      case 'l': x = 0.0f; break;
      case 'c': x = 0.5f; break;
      case 'r': x = 1.0f; break;
      default: return std::nullopt;
    }
    return Vec2{x, y};
  }
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    const Vec2 p{j[0].get<float>(), j[1].get<float>()};
    // Far outside the glyph's box is a typo (and 1e300 would be infinite as a float).
    if (std::fabs(p.x) > 10 || std::fabs(p.y) > 10) return std::nullopt;
    return p;
  }
  return std::nullopt;
}

// An hour is 30 degrees and fractions are allowed: 3 gives 90 and 1.5 gives 45. The fmod folds 12
// onto 0, so both name the same direction.
std::optional<float> ParseClock(const json& j) {
  if (!j.is_number()) return std::nullopt;
  const float hours = j.get<float>();
  if (hours < 0 || hours > 12) return std::nullopt;
  return std::fmod(hours * 30.0f, 360.0f);
}

// {"arc": "o" | "O" | "u" | [cx, cy, rx, ry], "from": clock, "to": clock, "dir": "cw" | "ccw"}
Segment ParseArc(const json& j, const std::string& where) {
  Segment s;
  s.type = Segment::Type::Arc;
  // Both callers have already checked that the key exists; without it at() would throw the
  // library's own exception instead of a ParseError.
  const json& e = j.at("arc");
  if (e.is_string()) {
    const std::string n = e.get<std::string>();
    // The named ellipses fill the box between two guide lines.
    if (n == "o") { s.center = {0.5f, 0.75f}; s.radii = {0.5f, 0.25f}; }
    else if (n == "O") { s.center = {0.5f, 0.5f}; s.radii = {0.5f, 0.5f}; }
    else if (n == "u") { s.center = {0.5f, 0.25f}; s.radii = {0.5f, 0.25f}; }
    else throw ParseError{where + ".arc", "expected \"o\", \"O\", \"u\" or [cx, cy, rx, ry], got " + Describe(e)};
  } else if (e.is_array() && e.size() == 4 && e[0].is_number() && e[1].is_number() && e[2].is_number() &&
             e[3].is_number()) {
    s.center = {e[0].get<float>(), e[1].get<float>()};
    s.radii = {e[2].get<float>(), e[3].get<float>()};
    if (s.radii.x <= 0 || s.radii.y <= 0) throw ParseError{where + ".arc", "radii must be positive"};
    if (s.radii.x > 10 || s.radii.y > 10 || std::fabs(s.center.x) > 10 || std::fabs(s.center.y) > 10)
      throw ParseError{where + ".arc", "expected a centre and radii within 10 units of the box, got " + Describe(e)};
  } else {
    throw ParseError{where + ".arc", "expected \"o\", \"O\", \"u\" or [cx, cy, rx, ry], got " + Describe(e)};
  }
  // These presence checks must come before the lookups below: j is const, and operator[] on a
  // const JSON object requires the key to exist.
  if (!j.contains("from")) throw ParseError{where + ".from", "missing (a clock position 0..12)"};
  if (!j.contains("to")) throw ParseError{where + ".to", "missing (a clock position 0..12)"};
  auto from = ParseClock(j["from"]);
  if (!from) throw ParseError{where + ".from", "expected a clock position 0..12, got " + Describe(j["from"])};
  auto to = ParseClock(j["to"]);
  if (!to) throw ParseError{where + ".to", "expected a clock position 0..12, got " + Describe(j["to"])};
  if (!j.contains("dir") || !j["dir"].is_string() ||
      (j["dir"].get<std::string>() != "cw" && j["dir"].get<std::string>() != "ccw")) {
    throw ParseError{where + ".dir", "expected \"cw\" or \"ccw\""};
  }
  s.clockwise = j["dir"].get<std::string>() == "cw";
  s.fromDegrees = *from;
  // The difference can be negative, and fmod keeps the sign, hence the added turns. Clockwise from
  // 300 to 60 degrees gives -240, then 480, then 120; counter-clockwise between the same angles
  // gives 240. A sweep from 0 to 12 o'clock comes out as zero and becomes a full turn below.
  float sweep = s.clockwise ? *to - *from : *from - *to;
  sweep = std::fmod(sweep + 720.0f, 360.0f);
  if (sweep < 1e-3f) sweep = 360.0f;  // from == to: a full turn
  s.sweepDegrees = sweep;
  return s;
}

// Appends one path element (a point = line to it, or an arc) to the stroke.
void AppendElement(StrokeData& stroke, Vec2& pen, const json& element, const std::string& where, float width) {
  if (element.is_object()) {
    if (!element.contains("arc")) throw ParseError{where, "expected a point or an {\"arc\": ...} object"};
    Segment arc = ParseArc(element, where);
    const Vec2 start = ArcStart(arc);
    // The gap is measured in cap heights, so the tolerance is equally strict across wide and
    // narrow boxes. A larger gap is an error, since the stroke would have a break in it.
    if (ModelDistance(start, pen, width) > kJoinTolerance) {
      std::ostringstream msg;
      msg << "arc starts at (" << start.x << ", " << start.y << ") but the pen is at (" << pen.x << ", " << pen.y << ")";
      throw ParseError{where, msg.str()};
    }
    // Close the small gap the author left: the previous point moves onto the arc.
    if (!stroke.segments.empty() && stroke.segments.back().type == Segment::Type::Line) stroke.segments.back().to = start;
    else if (stroke.segments.empty()) stroke.start = start;
    stroke.segments.push_back(arc);
    pen = ArcEnd(arc);
    return;
  }
  auto p = ParsePoint(element);
  if (!p) throw ParseError{where, "expected a named point (Tl, Mc, Br, ...) or [x, y], got " + Describe(element)};
  // This also rejects a flowing stroke whose path begins by repeating the point where the previous
  // stroke ended, because the pen is already there.
  if (ModelDistance(*p, pen, width) < 1e-4f) throw ParseError{where, "line of zero length"};
  Segment line;
  line.type = Segment::Type::Line;
  line.to = *p;
  stroke.segments.push_back(line);
  pen = *p;
}

// Builds one stroke or throws. `previous` is null for the first stroke and is read only during
// this call; `width` is needed just to measure distances on the path.
StrokeData ParseStroke(const json& j, const std::string& where, const StrokeData* previous, float width) {
  if (!j.is_object()) throw ParseError{where, "expected an object"};
  StrokeData stroke;
  if (!j.contains("kind") || !j["kind"].is_string()) throw ParseError{where + ".kind", "missing (linear, radial or point)"};
  const std::string kind = j["kind"].get<std::string>();
  if (kind == "linear") stroke.kind = StrokeKind::Linear;
  else if (kind == "radial") stroke.kind = StrokeKind::Radial;
  else if (kind == "point") stroke.kind = StrokeKind::Point;
  else throw ParseError{where + ".kind", "expected linear, radial or point, got \"" + kind + "\""};

  // A missing join means a lift. A join of another type also becomes "lift" here, but the next
  // line turns that case into an error, so it cannot pass unnoticed.
  const std::string join = j.contains("join") && j["join"].is_string() ? j["join"].get<std::string>() : "lift";
  if (j.contains("join") && !j["join"].is_string()) throw ParseError{where + ".join", "expected lift, flow or retrace"};
  if (join == "lift") stroke.join = Join::Lift;
  else if (join == "flow") stroke.join = Join::Flow;
  else if (join == "retrace") stroke.join = Join::Retrace;
  else throw ParseError{where + ".join", "expected lift, flow or retrace, got \"" + join + "\""};
  if (stroke.join != Join::Lift && !previous) throw ParseError{where + ".join", "the first stroke cannot continue another"};

  // A dot takes its place from "at" and returns early with no segments; a "path" on it is not
  // looked at. It may retrace but not flow.
  if (stroke.kind == StrokeKind::Point) {
    if (stroke.join == Join::Flow) throw ParseError{where + ".join", "a dot cannot flow from a stroke"};
    if (!j.contains("at")) throw ParseError{where + ".at", "missing (the dot's position)"};
    auto at = ParsePoint(j["at"]);
    if (!at) throw ParseError{where + ".at", "expected a named point or [x, y], got " + Describe(j["at"])};
    stroke.start = *at;
    return stroke;
  }

  if (!j.contains("path") || !j["path"].is_array()) throw ParseError{where + ".path", "missing (a list of points and arcs)"};
  const json& path = j["path"];
  // Index of the first path element still to be appended. An opening point is used up as the
  // start, so the loop begins at 1; an opening arc only lends its start and must itself be
  // appended, so it stays 0, as it does for a flowing stroke.
  size_t first = 0;
  Vec2 pen{0, 0};
  if (stroke.join == Join::Flow) {
    // The pen is where the previous stroke ended.
    pen = previous->start;
    // The last end wins. If the previous stroke is a dot it has no segments, and the pen stays on
    // the dot.
    for (const Segment& s : previous->segments) pen = SegmentEnd(s);
    stroke.start = pen;
  } else {
    if (path.empty()) throw ParseError{where + ".path", "empty"};
    if (path[0].is_object()) {
      if (!path[0].contains("arc")) throw ParseError{where + ".path[0]", "expected a point or an arc"};
      // The arc is parsed here for its start alone and again in AppendElement, where the pen then
      // lies exactly on it and no gap arises.
      pen = ArcStart(ParseArc(path[0], where + ".path[0]"));
    } else {
      auto p = ParsePoint(path[0]);
      if (!p) throw ParseError{where + ".path[0]", "expected a named point or [x, y], got " + Describe(path[0])};
      pen = *p;
      first = 1;
    }
    stroke.start = pen;
  }
  for (size_t i = first; i < path.size(); ++i) {
    AppendElement(stroke, pen, path[i], where + ".path[" + std::to_string(i) + "]", width);
  }
  // Catches a path made of a single point, and an empty path on a flowing stroke.
  if (stroke.segments.empty()) throw ParseError{where + ".path", "needs at least one line or arc"};
  if (stroke.kind == StrokeKind::Linear) {
    if (stroke.segments.size() != 1 || stroke.segments[0].type != Segment::Type::Line) {
      throw ParseError{where + ".path", "a linear stroke is one straight line (split corners into flowing strokes)"};
    }
  }
  return stroke;
}

GlyphData ParseGlyph(const json& j, const std::string& where) {
  if (!j.is_object()) throw ParseError{where, "expected an object"};
  GlyphData g;
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
    throw ParseError{where + ".name", "missing (a non-empty string)"};
  }
  g.name = j["name"].get<std::string>();
  // Checked before the strokes because their distances are scaled by it; a width of zero would
  // make points that differ only in x coincide.
  if (!j.contains("width") || !j["width"].is_number() || j["width"].get<float>() <= 0 || j["width"].get<float>() > 3) {
    throw ParseError{"width", "expected a number in (0, 3] (box width in cap heights)"};
  }
  g.width = j["width"].get<float>();
  if (!j.contains("strokes") || !j["strokes"].is_array() || j["strokes"].empty()) {
    throw ParseError{"strokes", "expected a non-empty list"};
  }
  const json& strokes = j["strokes"];
  for (size_t i = 0; i < strokes.size(); ++i) {
    // Points into the vector that grows below. That holds because ParseStroke has returned its
    // result by value before push_back can move the elements.
    const StrokeData* previous = g.strokes.empty() ? nullptr : &g.strokes.back();
    g.strokes.push_back(ParseStroke(strokes[i], "strokes[" + std::to_string(i) + "]", previous, g.width));
  }
  return g;
}

}  // namespace

// The comparison is exact, so "A" and "a" differ. The result points into `glyphs` and is invalid
// once that vector reallocates; null means no such name.
const GlyphData* GlyphSet::Find(std::string_view glyphName) const {
  for (const GlyphData& g : glyphs) if (g.name == glyphName) return &g;
  return nullptr;
}

GlyphSet ParseGlyphSet(std::string_view jsonText, const std::string& fileLabel) {
  GlyphSet set;
  set.file = fileLabel;
  // The false turns exceptions off: bad text yields a discarded value, tested next.
  json root = json::parse(jsonText, nullptr, false);
  if (root.is_discarded()) {
    engine::Log::Error("glyphs: " + fileLabel + ": not valid JSON; no glyphs loaded from it");
    return set;
  }
  engine::JsonContext depth("glyphs: " + fileLabel);
  if (!engine::CheckJsonDepth(root, depth)) return set;
  if (!root.is_object() || !root.contains("glyphs") || !root["glyphs"].is_array()) {
    engine::Log::Error("glyphs: " + fileLabel + ": field 'glyphs': expected a list; no glyphs loaded from it");
    return set;
  }
  // A missing set name is reported but does not stop the load; the glyphs are kept with an empty
  // set name.
  if (root.contains("set") && root["set"].is_string()) set.name = root["set"].get<std::string>();
  else engine::Log::Error("glyphs: " + fileLabel + ": field 'set': expected the set's name");

  const json& glyphs = root["glyphs"];
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const json& gj = glyphs[i];
    // Messages use the index until a name can be read, so an entry without one can still be found.
    std::string label = "glyphs[" + std::to_string(i) + "]";
    if (gj.is_object() && gj.contains("name") && gj["name"].is_string()) label = "'" + gj["name"].get<std::string>() + "'";
    try {
      GlyphData g = ParseGlyph(gj, "glyphs[" + std::to_string(i) + "]");
      // The first glyph of a name wins and a later duplicate is skipped. A glyph joins the set
      // only after this check, so the set never holds a half-parsed one.
      if (set.Find(g.name)) throw ParseError{"name", "a glyph of that name is already in the set"};
      g.set = set.name;
      g.file = fileLabel;
      set.glyphs.push_back(std::move(g));
    } catch (const ParseError& e) {
      engine::Log::Error("glyphs: " + fileLabel + ": glyph " + label + ": field '" + e.field + "': " + e.what +
                         "; glyph skipped");
    } catch (const json::exception& e) {
      engine::Log::Error("glyphs: " + fileLabel + ": glyph " + label + ": " + e.what() + "; glyph skipped");
    }
  }
  return set;
}

// On failure the returned set still carries the path in `file`, so the caller can tell which one
// is empty.
GlyphSet LoadGlyphSet(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Log::Error("glyphs: " + path + ": cannot be read; no glyphs loaded from it");
    GlyphSet set;
    set.file = path;
    return set;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseGlyphSet(text.str(), path);
}

// A file that fails still takes its place as an empty set, so positions match kGlyphFiles.
std::vector<GlyphSet> LoadGlyphSets(const std::string& directory) {
  std::vector<GlyphSet> sets;
  for (const char* file : kGlyphFiles) sets.push_back(LoadGlyphSet(directory + "/" + file));
  return sets;
}

// Angle 0 is the top because y grows downwards, hence the minus before the cosine. For the "o"
// ellipse, 90 degrees gives (1, 0.75), its right edge.
Vec2 ArcPoint(const Segment& arc, float degrees) {
  const float r = degrees * engine::kDeg2Rad;
  return {arc.center.x + arc.radii.x * std::sin(r), arc.center.y - arc.radii.y * std::cos(r)};
}
Vec2 ArcStart(const Segment& arc) { return ArcPoint(arc, arc.fromDegrees); }
// The end angle may be negative or above 360, which sine and cosine accept. A full turn ends where
// it began, up to rounding.
Vec2 ArcEnd(const Segment& arc) {
  return ArcPoint(arc, arc.fromDegrees + (arc.clockwise ? arc.sweepDegrees : -arc.sweepDegrees));
}
Vec2 SegmentEnd(const Segment& segment) {
  return segment.type == Segment::Type::Line ? segment.to : ArcEnd(segment);
}

// The "?" is reached only for a value outside the three enumerators.
const char* KindName(StrokeKind kind) {
  switch (kind) {
    case StrokeKind::Linear: return "linear";
    case StrokeKind::Radial: return "radial";
    case StrokeKind::Point: return "point";
  }
  return "?";
}

}  // namespace scrivlet::glyph
