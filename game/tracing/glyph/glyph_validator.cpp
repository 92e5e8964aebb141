/*
 * Checks built glyph geometry against a handwriting model and collects readable findings instead
 * of stopping at the first fault. ValidateSets compares the glyph names of a set with the model's,
 * then builds each glyph and hands it to ValidateGlyph. That function looks at strokes one by one,
 * including simulated finger traces, then at the turning directions, at strokes against each
 * other, at a finger that stays down between strokes, and at the overall proportions. The helpers
 * report through one Checker, which appends to the caller's list, so findings come out in the
 * order the checks run.
 */
#include "game/tracing/glyph/glyph_validator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace scrivlet::glyph {

namespace {

float Distance(Vec2 a, Vec2 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

// Three significant digits, not three decimals: 0.12345 prints as 0.123 and 12.345 as 12.3.
std::string Fmt(float v) {
  std::ostringstream s;
  s.precision(3);
  s << v;
  return s.str();
}
std::string Fmt(Vec2 v) { return "(" + Fmt(v.x) + ", " + Fmt(v.y) + ")"; }

// Holds a reference to the findings list, so the list must be declared first and outlive the
// checker. Stroke numbers passed to Add are 1-based; 0 means the finding concerns the whole glyph.
struct Checker {
  std::string glyph;
  std::vector<Finding>& out;
  void Add(int stroke, std::string what) { out.push_back({glyph, stroke, std::move(what)}); }
};

// The length test matters: a plain substring search would also accept an empty name or a run such
// as "gj".
bool Contains(std::string_view letters, std::string_view name) {
  return name.size() == 1 && letters.find(name[0]) != std::string_view::npos;
}

// Measures the highest and lowest centre-line points over all strokes except dots, then compares
// them with the ranges for the glyph's set. Dots are still tested against the box sides, but a dot
// at 0.75 would otherwise raise the top of an x-height letter above 0.53. With nothing but dots,
// top and bottom keep their starting values of -10 and 10, which every range rejects.
void CheckProportions(const GlyphData& d, const GlyphGeometry& g, Checker& c) {
  float top = -10, bottom = 10;
  for (const StrokeGeometry& s : g.strokes) {
    for (Vec2 p : s.path) {
      if (p.x < -0.02f || p.x > g.width + 0.02f) {
        c.Add(s.number, "leaves its box: x " + Fmt(p.x) + " outside 0.." + Fmt(g.width));
        break;
      }
    }
    if (s.kind == StrokeKind::Point) continue;
    for (Vec2 p : s.path) top = std::max(top, p.y), bottom = std::min(bottom, p.y);
  }
  // Both limits are inclusive, with 1e-4 of slack for float rounding: against an upper limit of
  // 1.0, a top of 1.00005 passes and 1.0002 is reported.
  auto expect = [&](const char* what, float value, float lo, float hi) {
    if (value < lo - 1e-4f || value > hi + 1e-4f)
      c.Add(0, std::string(what) + " at " + Fmt(value) + ", expected " + Fmt(lo) + ".." + Fmt(hi));
  };
  const std::string& n = d.name;
  if (d.set == "Uppercase") {
    expect("top", top, 0.97f, 1.0f);
    // The tail of Q may dip to a tenth of the cap height below the baseline; the other capitals
    // must end on it or at most 0.03 above.
    expect("bottom", bottom, n == "Q" ? -0.1f : 0.0f, 0.03f);
  } else if (d.set == "Numbers") {
    expect("top", top, 0.94f, 1.0f);
    expect("bottom", bottom, 0.0f, 0.03f);
  } else if (d.set == "Lowercase") {
    // x-height is half the cap height; descenders as deep as the x-height.
    if (Contains("bdfhklt", n)) expect("ascender top", top, 0.94f, 1.0f);
    else expect("x-height top", top, 0.47f, 0.53f);
    if (Contains("gjpqy", n)) expect("descender bottom", bottom, -0.5f, -0.47f);
    else expect("bottom", bottom, 0.0f, 0.03f);
    for (const StrokeGeometry& s : g.strokes) {
      if (s.kind == StrokeKind::Point && std::fabs(s.startMarker.y - 0.75f) > 0.01f)
        c.Add(s.number, "dot at height " + Fmt(s.startMarker.y) + ", expected halfway between midline and top (0.75)");
    }
    // Crossbars of f and t sit on the midline, the bar of e a quarter below it.
    const float bar = n == "f" || n == "t" ? 0.5f : n == "e" ? 0.25f : -1.0f;
    // A negative height means the letter has no bar to look for. Both end markers must lie within
    // 0.01 of the height, so for e a linear stroke from y 0.25 to 0.255 counts and one ending at
    // 0.27 does not.
    if (bar >= 0) {
      bool found = false;
      for (const StrokeGeometry& s : g.strokes)
        if (s.kind == StrokeKind::Linear && std::fabs(s.startMarker.y - bar) < 0.01f && std::fabs(s.endMarker.y - bar) < 0.01f)
          found = true;
      if (!found) c.Add(0, "no crossbar at height " + Fmt(bar));
    }
  } else {
    // Other sets have no fixed letter heights; their strokes only have to stay between the
    // baseline and the top line.
    expect("top", top, 0.0f, 1.0f);
    expect("bottom", bottom, 0.0f, 1.0f);
  }
}

// Traces the stroke from each end, at three speeds and with five pivot positions, 30 runs in all
// or 15 for a single checkpoint. A wrong direction or an incomplete trace ends the check, since
// the remaining runs would mostly repeat the same finding.
void CheckTraces(const StrokeGeometry& s, const ValidationOptions& o, const GlyphGeometry& g, Checker& c) {
  // Written as a negated range so that a NaN offset, which fails every comparison, is reported
  // too.
  if (!(s.completeOffset > 0 && s.completeOffset <= 0.85f + 1e-6f))
    c.Add(s.number, "completeOffset " + Fmt(s.completeOffset) + " outside (0, 0.85]");
  const float e = o.pivotError;
  // The true pivot plus four diagonal errors; each diagonal moves the pivot by e on both axes, so
  // about 1.41 e in distance.
  const Vec2 shifts[] = {{0, 0}, {e, e}, {-e, e}, {e, -e}, {-e, -e}};
  for (bool fromEnd : {false, true}) {
    // With one checkpoint, start and end are the same point and there is no reverse direction to
    // test.
    if (fromEnd && s.checkpoints.size() < 2) continue;
    for (float step : {o.slowStep, o.mediumStep, o.fastStep}) {
      for (Vec2 shift : shifts) {
        TraceOptions t;
        t.step = step;
        t.checkpointRadius = g.checkpointRadius;
        t.centroidShift = shift;
        const TraceResult r = SimulateTrace(s, fromEnd, t, s.completeOffset);
        if (r.reverse != fromEnd) {
          c.Add(s.number, std::string("touched at its ") + (fromEnd ? "end" : "start") + " it runs the wrong way");
          return;
        }
        // The radial rule throws out big jumps round the pivot, so the fastest finger only
        // has to pass every checkpoint in order.
        if (step == o.fastStep) {
          if (r.tracedPoints != r.pointCount)
            c.Add(s.number, "a fast finger (step " + Fmt(step) + ") misses checkpoint " + std::to_string(r.tracedPoints));
          // Skips the completion test below for this speed. The exact float comparison works
          // because step is a copy of the option itself; a slow or medium step set to the same
          // value would get the lenient treatment as well.
          continue;
        }
        if (!r.completed) {
          c.Add(s.number, std::string(fromEnd ? "reverse" : "forward") + " trace (step " + Fmt(step) + ", pivot off by " +
                              Fmt(shift) + ") does not complete: " + std::to_string(r.tracedPoints) + "/" +
                              std::to_string(r.pointCount) + " checkpoints, fill " + Fmt(r.fillAtEnd) + " < " +
                              Fmt(s.completeOffset));
          return;
        }
      }
    }
  }
}

// A child who keeps the finger down from one stroke into the next (a flow or a retrace):
// the finger goes on from each stroke's end to the next one's start without lifting, and
// every stroke must be picked up at its start and complete, in order.
void CheckFlowingFinger(const GlyphGeometry& g, const ValidationOptions& o, Checker& c) {
  // The finger is tried on the exact way and displaced by w to each of the four sides. The first
  // failure ends the whole check, so a glyph gets at most one finding from here.
  const float w = o.flowWobble;
  const Vec2 offsets[] = {{0, 0}, {w, 0}, {-w, 0}, {0, w}, {0, -w}};
  for (float step : {o.slowStep, o.mediumStep})
  for (Vec2 off : offsets) {
    for (size_t k = 0; k < g.strokes.size(); ++k) {
      const StrokeGeometry& s = g.strokes[k];
      TraceOptions t;
      t.step = step;
      t.checkpointRadius = g.checkpointRadius;
      if (k > 0) t.leadIn = LeadIn(g.strokes[k - 1], s);
      // Only the way in is displaced. For the first stroke and after a lifted pen it is empty, so
      // the loop does nothing and the trace begins at the stroke's own start.
      for (Vec2& p : t.leadIn) p += off;
      // A finger that goes on into the next stroke does not rest at this one's end.
      const bool goesOn = k + 1 < g.strokes.size() && g.strokes[k + 1].join != Join::Lift;
      // Without rest frames the stroke has to complete while the finger is still moving, which is
      // stricter than the traces of single strokes.
      t.restFrames = goesOn ? 0 : 3;
      const TraceResult r = SimulateTrace(s, false, t, s.completeOffset);
      const std::string how = t.leadIn.empty() ? std::string()
                                               : " coming on from stroke " + std::to_string(s.number - 1) +
                                                     " without lifting, off the way by " + Fmt(off) + ",";
      if (r.reverse) {
        c.Add(s.number, "a finger" + how + " (step " + Fmt(step) + ") meets its end before its start");
        return;
      }
      if (!r.completed) {
        c.Add(s.number, "a finger" + how + " (step " + Fmt(step) + ") does not complete it: " +
                            std::to_string(r.tracedPoints) + "/" + std::to_string(r.pointCount) + " checkpoints, fill " +
                            Fmt(r.fillAtEnd) + " < " + Fmt(s.completeOffset));
        return;
      }
    }
  }
}

}  // namespace

// Stroke 0 leaves the stroke part out: "Lowercase/a stroke 2: ..." for one stroke, "Lowercase/a:
// ..." for the glyph.
std::string ToString(const Finding& f) {
  return f.glyph + (f.stroke > 0 ? " stroke " + std::to_string(f.stroke) : std::string()) + ": " + f.what;
}

// Splits the name at its dashes and reads the second and third parts as numbers; the first part is
// not compared with anything. The outputs are meaningful only when the result is true, as from may
// already be written when the second number fails.
bool ParseStrokeName(std::string_view name, int& from, int& to) {
  std::vector<std::string_view> parts;
  size_t at = 0;
  // "Path-1-2" has dashes at 4 and 6, so the parts begin at 0, 5 and 7. The last part has no dash
  // after it and is pushed before the loop ends.
  while (true) {
    const size_t dash = name.find('-', at);
    parts.push_back(name.substr(at, dash == std::string_view::npos ? std::string_view::npos : dash - at));
    if (dash == std::string_view::npos) break;
    at = dash + 1;
  }
  if (parts.size() < 3) return false;
  auto number = [](std::string_view t, int& v) {
    if (t.empty()) return false;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole part must be digits: for "2a" the parse succeeds but stops at the a, so the end
    // test rejects it.
    return ec == std::errc() && end == t.data() + t.size();
  };
  return number(parts[1], from) && number(parts[2], to);
}

// Gives one letter per radial stroke in tracing order, a for anticlockwise and c for clockwise. A
// glyph not in the table yields an empty string, meaning that it should have no radial strokes, so
// a new glyph with curves needs an entry here.
std::string ExpectedTurns(std::string_view set, std::string_view glyph) {
  // From the handwriting model: round letters anticlockwise, bowls, arches, bumps and
  // hooks that swing to the right clockwise.
  static const std::map<std::string, std::string, std::less<>> kTurns = {
      {"Uppercase/B", "cc"}, {"Uppercase/C", "a"}, {"Uppercase/D", "c"}, {"Uppercase/G", "a"},
      {"Uppercase/J", "c"},  {"Uppercase/O", "a"}, {"Uppercase/P", "c"}, {"Uppercase/Q", "a"},
      {"Uppercase/R", "c"},  {"Uppercase/S", "ac"}, {"Uppercase/U", "a"},
      {"Lowercase/a", "a"},  {"Lowercase/b", "c"}, {"Lowercase/c", "a"}, {"Lowercase/d", "a"},
      {"Lowercase/e", "a"},  {"Lowercase/f", "a"}, {"Lowercase/g", "ac"}, {"Lowercase/h", "c"},
      {"Lowercase/j", "c"},  {"Lowercase/m", "cc"}, {"Lowercase/n", "c"}, {"Lowercase/o", "a"},
      {"Lowercase/p", "c"},  {"Lowercase/q", "a"}, {"Lowercase/r", "c"}, {"Lowercase/s", "ac"},
      {"Lowercase/u", "a"},
      {"Numbers/0", "a"},    {"Numbers/2", "c"},   {"Numbers/3", "cc"},  {"Numbers/5", "c"},
      {"Numbers/6", "aa"},   {"Numbers/8", "ac"},  {"Numbers/9", "a"},
      {"Shapes/circle", "a"}, {"Shapes/heart", "ac"},
  };
  const std::string key = std::string(set) + "/" + std::string(glyph);
  auto it = kTurns.find(key);
  return it == kTurns.end() ? std::string() : it->second;
}

// The order is part of the contract, because ValidateSets compares the list element by element. An
// unknown set name gives an empty list, so such a set is reported as soon as it holds a glyph.
std::vector<std::string> ModelGlyphNames(std::string_view set) {
  std::vector<std::string> names;
  if (set == "Uppercase") for (char ch = 'A'; ch <= 'Z'; ++ch) names.emplace_back(1, ch);
  else if (set == "Lowercase") for (char ch = 'a'; ch <= 'z'; ++ch) names.emplace_back(1, ch);
  else if (set == "Numbers") for (char ch = '0'; ch <= '9'; ++ch) names.emplace_back(1, ch);
  else if (set == "Shapes")
    names = {"vertical_line", "horizontal_line", "circle", "cross", "square", "diagonal", "x", "triangle", "star", "heart"};
  return names;
}

std::vector<Finding> ValidateGlyph(const GlyphData& d, const GlyphGeometry& g, const ValidationOptions& o) {
  std::vector<Finding> out;
  Checker c{d.set + "/" + d.name, out};
  if (g.strokes.size() != d.strokes.size()) c.Add(0, "geometry has a different number of strokes than the data");
  const float half = g.strokeWidth * 0.5f;

  // Number pairs already used in this glyph. A pair is inserted only if the name parsed and agrees
  // with the stroke's own numbers, so a bad name is not also reported as a duplicate.
  std::set<std::pair<int, int>> names;
  std::string turns;
  for (const StrokeGeometry& s : g.strokes) {
    int from = 0, to = 0;
    if (!ParseStrokeName(s.name, from, to) || from != s.from || to != s.to)
      c.Add(s.number, "name \"" + s.name + "\" does not give its numbers");
    else if (!names.insert({from, to}).second)
      c.Add(s.number, "name \"" + s.name + "\" used twice");

    // Curves have points; kinds fit their geometry.
    if (s.checkpoints.empty() || s.guide.empty()) {
      c.Add(s.number, "curve has no points");
      // The checks below take the first and last checkpoint, which an empty list does not have. A
      // skipped radial stroke also adds no letter to turns, so the turn comparison can fail as a
      // consequence.
      continue;
    }
    switch (s.kind) {
      case StrokeKind::Point:
        if (s.checkpoints.size() != 1) c.Add(s.number, "a dot needs exactly one checkpoint");
        break;
      case StrokeKind::Linear:
        for (Vec2 p : s.path)
          if (DistanceToSegment(p, s.path.front(), s.path.back()) > 1e-3f) {
            c.Add(s.number, "linear stroke is not straight");
            // Leaves the loop, not the switch, so a bent stroke still falls through to the
            // checkpoint count it shares with radial strokes.
            break;
          }
        [[fallthrough]];
      case StrokeKind::Radial:
        if (s.checkpoints.size() < 2) c.Add(s.number, "needs at least two checkpoints");
        break;
    }
    // Strokes are visited in tracing order, which makes the string comparable with ExpectedTurns.
    // An area of exactly zero counts as clockwise.
    if (s.kind == StrokeKind::Radial) turns += s.signedArea > 0 ? 'a' : 'c';
    if (s.startMarker != s.checkpoints.front() || s.endMarker != s.checkpoints.back())
      c.Add(s.number, "number markers are not on the end checkpoints");

    // A fast finger cannot jump a checkpoint.
    for (size_t i = 1; i < s.checkpoints.size(); ++i)
      if (Distance(s.checkpoints[i - 1], s.checkpoints[i]) > 2 * g.checkpointRadius) {
        // With the default radius of 0.10 the limit is 0.20, where neighbouring colliders just
        // touch; the default checkpoint spacing of 0.15 stays below it.
        c.Add(s.number, "checkpoints " + std::to_string(i - 1) + " and " + std::to_string(i) + " are " +
                            Fmt(Distance(s.checkpoints[i - 1], s.checkpoints[i])) + " apart");
        break;
      }
    // The guide (the smoothed curve) stays on the printed stroke.
    for (Vec2 p : s.guide)
      if (DistanceToPath(p, s.path) > o.guideTolerance) {
        c.Add(s.number, "guide curve leaves the stroke at " + Fmt(p));
        break;
      }
    // Both ends are touchable before the first touch: they must be told apart.
    if (s.checkpoints.size() > 1 && Distance(s.checkpoints.front(), s.checkpoints.back()) < o.minEndGap)
      c.Add(s.number, "its ends are only " + Fmt(Distance(s.checkpoints.front(), s.checkpoints.back())) + " apart");
    // Radial images pivot on their centre: it must be the curve's centroid.
    if (s.kind == StrokeKind::Radial && Distance(s.imageRect.center(), s.centroid) > 1e-4f)
      c.Add(s.number, "image is not centred on the centroid");
    if (s.kind != StrokeKind::Point)
      for (Vec2 p : s.path)
        if (!s.imageRect.Contains(p)) {
          c.Add(s.number, "image does not hold the stroke at " + Fmt(p));
          break;
        }
    // Body colliders cover the whole stroke.
    for (Vec2 p : s.path) {
      bool covered = false;
      // A point counts as covered only if a quarter of the stroke width around it is inside the
      // capsule too. With the default radius 0.13 and width 0.16 it must lie within 0.13 - 0.04 =
      // 0.09 of the capsule's axis. A stroke without capsules is reported at its first point.
      for (const Capsule& cap : s.body) covered |= DistanceToSegment(p, cap.a, cap.b) <= cap.radius - half * 0.5f;
      if (!covered) {
        c.Add(s.number, "body colliders leave the stroke uncovered at " + Fmt(p));
        break;
      }
    }
    CheckTraces(s, o, g, c);
  }

  const std::string expected = ExpectedTurns(d.set, d.name);
  if (turns != expected)
    c.Add(0, "curves turn \"" + turns + "\" (a = anticlockwise, c = clockwise), the model says \"" + expected + "\"");

  // Bounded by both lists because their lengths may differ; the join is read from the data, the
  // positions from the geometry.
  for (size_t k = 0; k < g.strokes.size() && k < d.strokes.size(); ++k) {
    const StrokeGeometry& s = g.strokes[k];
    const StrokeData& sd = d.strokes[k];
    // Strokes start at the top: a new pen stroke never starts on the baseline or below,
    // except a bar that runs along the baseline.
    if (sd.join == Join::Lift && s.kind != StrokeKind::Point) {
      const Vec2 a = s.path.front(), b = s.path.size() > 1 ? s.path[1] : a;
      // The second path point shows which way the stroke sets off: from (0, 0) to (0.02, 0) it
      // runs along the baseline and is allowed, from (0, 0) to (0, 0.02) it is reported.
      const bool alongBaseline = std::fabs(a.y) < 1e-3f && std::fabs(b.y) < 1e-3f;
      if (a.y < 1e-3f && !alongBaseline) c.Add(s.number, "starts at the baseline or below " + Fmt(a));
    }
    if (sd.join == Join::Retrace && k > 0 && DistanceToPath(s.path.front(), g.strokes[k - 1].path) > half)
      c.Add(s.number, "retrace start " + Fmt(s.path.front()) + " is not on the stroke before");
    // A start must be clear of other strokes' checkpoints, unless it lies on that stroke
    // anyway (where strokes meet: a shared corner, a bowl starting on its stem).
    for (const StrokeGeometry& other : g.strokes) {
      if (&other == &s) continue;
      if (DistanceToPath(s.startMarker, other.path) <= g.strokeWidth) continue;
      // The point a flowing stroke shares with this one is meant to be passed.
      const bool flowsOn = other.index == s.index + 1 && other.join == Join::Flow;
      for (size_t i = 0; i < other.checkpoints.size(); ++i) {
        const Vec2 p = other.checkpoints[i];
        // Only the shared first checkpoint is exempt; the later ones of the flowing stroke must
        // still keep their distance from this start.
        if (flowsOn && i == 0) continue;
        if (Distance(s.startMarker, p) < o.fingerWidth) {
          c.Add(s.number, "start " + Fmt(s.startMarker) + " is " + Fmt(Distance(s.startMarker, p)) +
                              " from a checkpoint of stroke " + std::to_string(other.number));
          break;
        }
      }
      // Other strokes' body colliders keep off this start.
      if (DistanceToPath(s.startMarker, other.path) > g.strokeWidth)
        for (const Capsule& cap : other.body)
          if (DistanceToSegment(s.startMarker, cap.a, cap.b) < cap.radius) {
            c.Add(s.number, "start is covered by a body collider of stroke " + std::to_string(other.number));
            break;
          }
    }
  }
  CheckFlowingFinger(g, o, c);
  CheckProportions(d, g, c);
  return out;
}

// A wrong list of names does not stop the run: the glyphs that are there are still built and
// validated, all with the same build options.
std::vector<Finding> ValidateSets(const std::vector<GlyphSet>& sets, const BuildOptions& build,
                                  const ValidationOptions& options) {
  std::vector<Finding> out;
  for (const GlyphSet& set : sets) {
    std::vector<std::string> names;
    for (const GlyphData& g : set.glyphs) names.push_back(g.name);
    // Compares length, content and order at once, so a missing, extra, repeated or misplaced glyph
    // each leads to one finding for the set.
    if (names != ModelGlyphNames(set.name)) {
      std::string have;
      for (const std::string& n : names) have += n + " ";
      // The set's name stands in the glyph field with stroke 0, so ToString prints "Uppercase:
      // holds [...]".
      out.push_back({set.name, 0, "holds [" + have + "], not the model's glyphs in order"});
    }
    for (const GlyphData& g : set.glyphs) {
      std::vector<Finding> f = ValidateGlyph(g, BuildGlyph(g, build), options);
      out.insert(out.end(), f.begin(), f.end());
    }
  }
  return out;
}

}  // namespace scrivlet::glyph
