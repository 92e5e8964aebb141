/*
 * Works out what the game needs to draw and trace a glyph from its authored strokes: centre lines,
 * checkpoints, a smooth guide, fill directions, image rectangles and touch bodies. BuildGlyph
 * handles strokes in order, since a joined radial stroke is judged against the finished one before
 * it, and shapes the bodies in a second pass when the start markers are known. Radial fills are
 * found by trial: ChooseRadialFill varies trims and fill origin, and SimulateTrace runs a virtual
 * finger over each candidate tried. The fill reached in those runs also sets how much fill counts
 * as complete.
 */
#include "game/tracing/glyph/glyph_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scrivlet::glyph {

namespace fr = fill_rules;

namespace {

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Distance(Vec2 a, Vec2 b) { return Length(a - b); }
// Avoids dividing by a length near zero. In the smoother, coinciding neighbours then give a zero
// tangent and the handles collapse onto their point.
Vec2 NormalizedOrZero(Vec2 v) {
  const float l = Length(v);
  return l > 1e-5f ? v / l : Vec2{0, 0};
}

// --- the guide curve's smoother -------------------------------------------------------

struct Smoother {
  // Cubic Bézier control points with shared ends: curve c uses entries 3c to 3c + 3. Four input
  // points make 3 curves and 10 entries.
  std::vector<Vec2> control;
  int curveCount = 0;

  // Puts a curve between neighbouring points. At an inner point both handles lie along the line
  // joining its two neighbours, which keeps the bend smooth, and each handle's length follows the
  // distance on its own side, so uneven spacing does not cause loops as easily. The two end
  // handles follow their single edge.
  void Interpolate(const std::vector<Vec2>& p, float scale) {
    control.clear();
    if (p.size() < 2) return;
    const size_t k = p.size();
    control.push_back(p[0]);
    control.push_back(p[0] + scale * (p[1] - p[0]));
    for (size_t i = 1; i + 1 < k; ++i) {
      const Vec2 tangent = NormalizedOrZero(p[i + 1] - p[i - 1]);
      control.push_back(p[i] - scale * Length(p[i] - p[i - 1]) * tangent);
      control.push_back(p[i]);
      control.push_back(p[i] + scale * Length(p[i + 1] - p[i]) * tangent);
    }
    control.push_back(p[k - 1] - scale * (p[k - 1] - p[k - 2]));
    control.push_back(p[k - 1]);
    curveCount = static_cast<int>((control.size() - 1) / 3);
  }

  Vec2 Point(int curve, float t) const {
    const Vec2& q0 = control[3 * curve];
    const Vec2& q1 = control[3 * curve + 1];
    const Vec2& q2 = control[3 * curve + 2];
    const Vec2& q3 = control[3 * curve + 3];
    const float u = 1 - t;
    return u * u * u * q0 + 3 * u * u * t * q1 + 3 * u * t * t * q2 + t * t * t * q3;
  }

  // Inserts points between t0 and t1 into `list` at index `insertion` and returns how many it
  // added. The list must already hold both ends.
  int Refine(int curve, float t0, float t1, std::vector<Vec2>& list, int insertion) const {
    const Vec2 left = Point(curve, t0), right = Point(curve, t1);
    const Vec2 lr = left - right;
    // Stops once the ends are closer than 0.1. This limit is absolute, so the density of the
    // result depends on the scale of the coordinates passed in.
    if (lr.x * lr.x + lr.y * lr.y < 0.01f) return 0;
    const float tMid = (t0 + t1) * 0.5f;
    const Vec2 mid = Point(curve, tMid);
    const Vec2 a = NormalizedOrZero(left - mid), b = NormalizedOrZero(right - mid);
    // The directions from the middle to both ends are opposite on a straight piece, giving a dot
    // product near -1, and such a piece is not split. The middle of the whole curve is split
    // regardless, since a symmetric S has its midpoint on the chord and would pass for straight.
    if (a.x * b.x + a.y * b.y > -0.99f || std::fabs(tMid - 0.5f) < 0.0001f) {
      const int before = Refine(curve, t0, tMid, list, insertion);
      // The left half has already shifted the positions: with insertion 1 and two points added on
      // the left, the middle goes to index 3 and the right half starts at 4.
      list.insert(list.begin() + insertion + before, mid);
      const int after = Refine(curve, tMid, t1, list, insertion + before + 1);
      return before + 1 + after;
    }
    return 0;
  }

  std::vector<Vec2> DrawingPoints() const {
    std::vector<Vec2> out;
    for (int c = 0; c < curveCount; ++c) {
      std::vector<Vec2> seg{Point(c, 0), Point(c, 1)};
      Refine(c, 0, 1, seg, 1);
      // Later curves drop their first point, which is the last point of the curve before.
      out.insert(out.end(), seg.begin() + (c == 0 ? 0 : 1), seg.end());
    }
    return out;
  }
};

// --- centre lines ---------------------------------------------------------------------

std::vector<Vec2> CentreLine(const StrokeData& stroke, float width, float spacing) {
  std::vector<Vec2> raw{ToWorld(stroke.start, width)};
  Vec2 pen = stroke.start;
  for (const Segment& s : stroke.segments) {
    if (s.type == Segment::Type::Line) {
      raw.push_back(ToWorld(s.to, width));
      pen = s.to;
    } else {
      // About one sample per degree and at least two, so a quarter turn gives 90. Equal angles are
      // not equal distances on an ellipse; the resampling at the end evens them out.
      const int steps = std::max(2, static_cast<int>(std::ceil(s.sweepDegrees / 1.0f)));
      for (int i = 1; i <= steps; ++i) {
        const float t = s.sweepDegrees * static_cast<float>(i) / steps;
        raw.push_back(ToWorld(ArcPoint(s, s.fromDegrees + (s.clockwise ? t : -t)), width));
      }
      pen = ArcEnd(s);
    }
  }
  return ResampleEven(raw, spacing);
}

// Cuts the path into pieces of at most 0.1, so that BuildGlyph can narrow those near another
// stroke's start and leave the rest wide. A single point becomes a capsule of zero length, which
// is a circle.
std::vector<Capsule> BodyCapsules(const std::vector<Vec2>& path, float radius) {
  std::vector<Capsule> body;
  const float piece = 0.1f;
  const std::vector<Vec2> knots = ResampleEven(path, piece);
  for (size_t i = 0; i + 1 < knots.size(); ++i) body.push_back({knots[i], knots[i + 1], radius});
  if (knots.size() == 1) body.push_back({knots[0], knots[0], radius});
  return body;
}

// Needs at least one point. The padding counts once in the position and twice in the size: x from
// 0 to 1 with a pad of 0.1 gives x = -0.1 and width 1.2.
engine::Rect BoundsOf(const std::vector<Vec2>& points, float pad) {
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (Vec2 p : points) {
    x0 = std::min(x0, p.x); y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x); y1 = std::max(y1, p.y);
  }
  return {x0 - pad, y0 - pad, (x1 - x0) + 2 * pad, (y1 - y0) + 2 * pad};
}

// Checkpoints, centroid and guide for a given trim of the centre line.
void PlaceCheckpoints(StrokeGeometry& s, const BuildOptions& o) {
  // Trims are arc lengths left out at each end of the path. The path itself stays whole; only the
  // checkpoints and what follows from them change.
  const float length = PathLength(s.path);
  const std::vector<Vec2> traced = SubPath(s.path, s.trimStart, length - s.trimEnd);
  s.checkpoints = ResampleEven(traced, o.checkpointSpacing);
  s.guide = SmoothCurve(s.checkpoints, o.smoothness);
  // The centroid comes from the trimmed checkpoints, so a different trim also moves the pivot of a
  // radial fill.
  s.centroid = CurveCentroid(s.checkpoints, o.worldScale, o.smoothness);
  s.startMarker = s.checkpoints.front();
  s.endMarker = s.checkpoints.back();
}

struct Reach {
  float forward = 0, reverse = 0, dead = 0;
};

// Fill reached at each end, the worst over small errors of the pivot.
Reach MeasureReach(const StrokeGeometry& s, const BuildOptions& o) {
  static const Vec2 kShifts[] = {{0, 0}, {0.012f, 0.012f}, {-0.012f, 0.012f}, {0.012f, -0.012f}, {-0.012f, -0.012f}};
  // Starts at the best values, because the runs below can only lower the reaches and raise the
  // dead share. Two step sizes, five pivots and two directions make 20 runs for a stroke with two
  // ends.
  Reach r{1, 1, 0};
  // A careful finger and one twice as fast: the radial rule throws out steps that jump
  // too far round the pivot, so the choice must hold for both.
  for (float step : {0.03f, 0.06f})
  for (Vec2 shift : kShifts) {
    TraceOptions t;
    t.step = step;
    t.checkpointRadius = o.checkpointRadius;
    t.centroidShift = shift;
    for (bool fromEnd : {false, true}) {
      TraceResult res = SimulateTrace(s, fromEnd, t, 2.0f);  // never completes: measure only
      // A run that misses a checkpoint, or that the touch rule starts from the other end, counts
      // as no fill at all and pulls the worst case down to zero.
      const float reach = (res.tracedPoints == res.pointCount && res.reverse == fromEnd) ? res.fillAtEnd : 0.0f;
      (fromEnd ? r.reverse : r.forward) = std::min(fromEnd ? r.reverse : r.forward, reach);
      if (s.checkpoints.size() == 1) {  // a dot has one end: touched from anywhere it runs forwards
        r.reverse = r.forward;
        break;
      }
      r.dead = std::max(r.dead, res.deadFraction);
    }
  }
  return r;
}

// A radial stroke's image fills around the curve's centroid from one of four directions.
// The fill rule measures the sweep from that direction and clamps past a full turn, so the
// direction, and how much of each end the checkpoints leave out, decide what fill a finger
// can reach from either end. Try them and keep the best.
void ChooseRadialFill(StrokeGeometry& s, const BuildOptions& o, const StrokeGeometry* previous) {
  const float length = PathLength(s.path);
  // The fill turns the same way as the stroke. A negative area means clockwise where y grows
  // upwards.
  const bool clockwise = s.signedArea < 0;
  struct Candidate { float trimStart, trimEnd, penalty; };
  std::vector<Candidate> candidates;
  // Short strokes lose a share and long ones a fixed amount at most: length 1 allows trims of 0.2
  // and 0.3, length 2 allows 0.3 and 0.45. Trimming the start costs more than the end: 0.1 and 0.2
  // give a penalty of 0.15 + 0.12 = 0.27.
  const float maxStart = std::min(0.3f, length * 0.2f), maxEnd = std::min(0.45f, length * 0.3f);
  for (float ts = 0; ts <= maxStart + 1e-4f; ts += 0.02f)
    for (float te = 0; te <= maxEnd + 1e-4f; te += 0.02f) candidates.push_back({ts, te, 1.5f * ts + 0.6f * te});
  // Ascending penalties are what lets the search below stop early. The stable sort keeps equal
  // ones in the order they were generated, so the choice is repeatable.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.penalty < b.penalty; });

  float bestScore = -std::numeric_limits<float>::max();
  StrokeGeometry best = s;
  for (const Candidate& c : candidates) {
    // Reach is at most 1 and the other terms only subtract, so 1 - penalty is the highest score
    // possible. With a best of 0.93, the first penalty above 0.07 ends the search.
    if (1.0f - c.penalty < bestScore) break;  // nothing later can win
    StrokeGeometry trial = s;
    trial.trimStart = c.trimStart;
    trial.trimEnd = c.trimEnd;
    // Must come before the fills are set and measured, as it supplies the centroid and end
    // checkpoints they use.
    PlaceCheckpoints(trial, o);
    // Two ends close together make the first touch ambiguous.
    const float gap = Distance(trial.checkpoints.front(), trial.checkpoints.back());
    // The base of 1 pushes the score to zero or below whatever the reach, and the rest ranks bad
    // candidates by how bad they are. With a minimum gap of 0.3, a gap of 0.1 costs 1.2.
    float gapPenalty = gap < o.minEndGap ? 1.0f + (o.minEndGap - gap) : 0.0f;
    // A finger that comes on from the stroke before, still down, must meet the start
    // first: keep the end checkpoint clear of its way in (b's bowl ends next to the stem
    // the finger goes back up).
    if (previous) {
      const float clear = DistanceToPath(trial.checkpoints.back(), LeadIn(*previous, trial));
      if (clear < o.flowClearance) gapPenalty += 1.0f + (o.flowClearance - clear);
    }
    for (int origin = 0; origin < 4; ++origin) {
      trial.fill = {fr::kRadial360, origin, clockwise};
      trial.reverseFill = fr::ReverseFill(fr::FillRule::Radial, trial.fill, trial.centroid, trial.checkpoints.back());
      const Reach r = MeasureReach(trial, o);
      // The weaker direction counts, since tracing may begin at either end. Reaches of 0.97 and
      // 0.95, a penalty of 0.05 and a dead share of 0.1 score 0.95 - 0.05 - 0.03 = 0.87.
      const float score = std::min(r.forward, r.reverse) - c.penalty - 0.3f * r.dead - gapPenalty;
      // The small margin makes near ties go to the earlier candidate, which has the lower or equal
      // penalty.
      if (score > bestScore + 1e-5f) {
        bestScore = score;
        best = trial;
        best.forwardReach = r.forward;
        best.reverseReach = r.reverse;
      }
    }
  }
  s = best;
}

}  // namespace

// --- public helpers -------------------------------------------------------------------

std::vector<Vec2> SmoothCurve(const std::vector<Vec2>& points, float smoothness) {
  // Two points describe a straight line, so there is nothing to smooth.
  if (points.size() < 3) return points;
  Smoother smoother;
  smoother.Interpolate(points, smoothness);
  return smoother.DrawingPoints();
}

// Averages the points of the smoothed curve. They are scaled up first because the smoother's
// subdivision limit is absolute, then the mean is scaled back. It is a mean of points, not of
// area, so stretches with denser points weigh more.
Vec2 CurveCentroid(const std::vector<Vec2>& points, float worldScale, float smoothness) {
  if (points.empty()) return {0, 0};
  std::vector<Vec2> scaled;
  scaled.reserve(points.size());
  for (Vec2 p : points) scaled.push_back(p * worldScale);
  const std::vector<Vec2> smooth = SmoothCurve(scaled, smoothness);
  Vec2 sum{0, 0};
  for (Vec2 p : smooth) sum += p;
  return sum / static_cast<float>(smooth.size()) / worldScale;
}

// The modulo joins the last point to the first, so an open stroke is measured as if closed by a
// straight chord. The square (0,0), (1,0), (1,1), (0,1) gives +1, and the reverse order gives -1.
float SignedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return 0.5f * a;
}

float PathLength(const std::vector<Vec2>& p) {
  float l = 0;
  for (size_t i = 1; i < p.size(); ++i) l += Distance(p[i - 1], p[i]);
  return l;
}

std::vector<Vec2> SubPath(const std::vector<Vec2>& p, float s0, float s1) {
  if (p.size() < 2) return p;
  // Trims that overlap are tolerated: s1 is raised to s0 and the result shrinks to the same point
  // twice. An s1 past the end yields the rest of the path, and an s0 past the end yields the last
  // point.
  s0 = std::max(0.0f, s0);
  s1 = std::max(s0, s1);
  std::vector<Vec2> out;
  float at = 0;
  for (size_t i = 1; i < p.size(); ++i) {
    const float seg = Distance(p[i - 1], p[i]);
    const float next = at + seg;
    auto lerp = [&](float s) { return seg > 0 ? p[i - 1] + (p[i] - p[i - 1]) * ((s - at) / seg) : p[i]; };
    // Corners between the cuts are kept: on points at 0, 1 and 2 along a line, cutting from 0.5 to
    // 1.5 gives 0.5, 1 and 1.5.
    if (out.empty() && s0 <= next) out.push_back(lerp(s0));
    if (!out.empty()) {
      if (s1 <= next) {
        out.push_back(lerp(s1));
        return out;
      }
      out.push_back(p[i]);
    }
    at = next;
  }
  if (out.empty()) out.push_back(p.back());
  return out;
}

std::vector<Vec2> ResampleEven(const std::vector<Vec2>& p, float spacing) {
  if (p.size() < 2) return p;
  const float length = PathLength(p);
  if (length <= 0) return {p.front()};
  // The spacing is an upper limit, shrunk to fit whole intervals: length 1 at 0.3 gives 4
  // intervals of 0.25. The small subtraction stops rounding noise from adding an interval when the
  // length is a near exact multiple.
  const int intervals = std::max(1, static_cast<int>(std::ceil(length / spacing - 1e-4f)));
  const float step = length / intervals;
  std::vector<Vec2> out{p.front()};
  float at = 0, target = step;
  for (size_t i = 1; i < p.size() && static_cast<int>(out.size()) < intervals; ++i) {
    const float seg = Distance(p[i - 1], p[i]);
    // One long segment can hold several new points. Both loops stop before the last one, which is
    // copied from the input below so that the end is exact.
    while (seg > 0 && target <= at + seg + 1e-6f && static_cast<int>(out.size()) < intervals) {
      out.push_back(p[i - 1] + (p[i] - p[i - 1]) * ((target - at) / seg));
      target += step;
    }
    at += seg;
  }
  out.push_back(p.back());
  return out;
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float l2 = ab.x * ab.x + ab.y * ab.y;
  // Clamping keeps the nearest point within the segment; a segment of zero length is treated as
  // the point a.
  const float t = l2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / l2, 0.0f, 1.0f) : 0.0f;
  return Distance(p, a + ab * t);
}

float DistanceToPath(Vec2 p, const std::vector<Vec2>& path) {
  // No path counts as infinitely far, so a stroke without a lead-in passes the clearance test in
  // ChooseRadialFill.
  if (path.empty()) return std::numeric_limits<float>::max();
  if (path.size() == 1) return Distance(p, path[0]);
  float d = std::numeric_limits<float>::max();
  for (size_t i = 1; i < path.size(); ++i) d = std::min(d, DistanceToSegment(p, path[i - 1], path[i]));
  return d;
}

// The way of a finger that stays down between two strokes: along the previous stroke from its last
// checkpoint to the joining point, then over the trimmed start of this one. It is empty after a
// lift.
std::vector<Vec2> LeadIn(const StrokeGeometry& previous, const StrokeGeometry& s) {
  if (s.join == Join::Lift || previous.path.empty() || s.path.empty()) return {};
  // Arc length on the previous stroke of the point nearest to where this one begins.
  const std::vector<Vec2>& p = previous.path;
  float join = 0, best = std::numeric_limits<float>::max(), at = 0;
  for (size_t i = 1; i < p.size(); ++i) {
    const Vec2 ab = p[i] - p[i - 1];
    const float seg = Length(ab);
    const float t = seg > 0 ? std::clamp(((s.path.front().x - p[i - 1].x) * ab.x + (s.path.front().y - p[i - 1].y) * ab.y) /
                                             (seg * seg), 0.0f, 1.0f)
                            : 0.0f;
    const float d = Distance(s.path.front(), p[i - 1] + ab * t);
    if (d < best) best = d, join = at + t * seg;
    at += seg;
  }
  // Where the previous stroke's last checkpoint lies, as an arc length like `join`.
  const float end = PathLength(p) - previous.trimEnd;
  // SubPath wants ascending limits, so a way back is cut forwards and then turned. With the end at
  // 1 and the join at 0.5, the piece from 0.5 to 1 is reversed to run from 1 to 0.5.
  std::vector<Vec2> way = SubPath(p, std::min(end, join), std::max(end, join));
  if (join < end) std::reverse(way.begin(), way.end());
  const std::vector<Vec2> onto = SubPath(s.path, 0, s.trimStart);
  way.insert(way.end(), onto.begin(), onto.end());
  return way;
}

// Plays one finger run frame by frame through the shared fill rules and reports checkpoints
// passed, final fill and dead share. `fromEnd` sets where the finger starts; the direction used is
// still decided by the first touch.
TraceResult SimulateTrace(const StrokeGeometry& s, bool fromEnd, const TraceOptions& o, float completeOffset) {
  TraceResult r;
  const int n = static_cast<int>(s.checkpoints.size());
  r.pointCount = n;
  if (n == 0) return r;
  // The finger follows the printed stroke between the two markers.
  std::vector<Vec2> route;
  if (s.kind == StrokeKind::Point || s.path.size() < 2) {
    route = {s.checkpoints.front()};
  } else {
    const float length = PathLength(s.path);
    route = ResampleEven(SubPath(s.path, s.trimStart, length - s.trimEnd), o.step);
    if (fromEnd) std::reverse(route.begin(), route.end());
  }
  // At most one checkpoint is passed per frame, so resting at the end gives the last ones time to
  // register.
  for (int i = 0; i < o.restFrames; ++i) route.push_back(route.back());
  // Taken before the lead-in is put in front, since the dead share below is measured from the
  // stroke's own start.
  const Vec2 ownStart = route.front();
  size_t ownFrom = 0;
  if (o.leadIn.size() > 0) {
    std::vector<Vec2> way = o.leadIn.size() > 1 ? ResampleEven(o.leadIn, o.step) : o.leadIn;
    ownFrom = way.size();
    route.insert(route.begin(), way.begin(), way.end());
  }

  const Vec2 pivot = s.centroid + o.centroidShift;
  // A copy, because a reverse start replaces it for this run.
  fr::ImageFill fill = s.fill;
  float targetQuarter = 90;
  int dead = 0, counted = 0;
  for (size_t frame = 0; frame < route.size(); ++frame) {
    const Vec2 finger = route[frame];
    if (r.tracedPoints == 0) {
      // Both ends wait for the first touch; the nearer one decides the direction.
      const bool touches = Distance(finger, s.checkpoints.front()) <= o.checkpointRadius ||
                           (n > 1 && Distance(finger, s.checkpoints.back()) <= o.checkpointRadius);
      if (!touches) continue;
      r.reverse = fr::TouchStartsReverse(finger, s.checkpoints.front(), s.checkpoints.back(), n);
      if (r.reverse) fill = fr::ReverseFill(s.kind, s.fill, pivot, s.checkpoints.back());
      r.tracedPoints = 1;
    } else if (r.tracedPoints < n) {
      const int next = fr::NextCheckpoint(r.tracedPoints, n, r.reverse);
      if (Distance(finger, s.checkpoints[next]) <= o.checkpointRadius) ++r.tracedPoints;
    }
    if (r.tracedPoints == 0) continue;  // the stroke is not selected before its first checkpoint
    float amount = 0;
    switch (s.kind) {
      case StrokeKind::Radial: amount = fr::Radial(finger, pivot, fill, o.quarterRestriction, targetQuarter).fillAmount; break;
      case StrokeKind::Linear: amount = fr::Linear(finger, s.checkpoints.front(), s.checkpoints.back(), r.reverse); break;
      case StrokeKind::Point: amount = fr::Point(); break;
    }
    // Overwritten in each frame after the first touch, so the value left is that of the last one.
    r.fillAtEnd = amount;
    // Frames on the lead-in or within 0.1 of the start are left out, as little or no fill is
    // normal there. A dot without a lead-in never gets that far and has a dead share of zero.
    if (frame >= ownFrom && Distance(finger, ownStart) > 0.1f) {
      ++counted;
      if (amount <= 0) ++dead;
    }
    // Records the first completing frame only; the run goes on so that the final fill is still
    // measured.
    if (r.completedFrame < 0 && fr::FillComplete(r.tracedPoints, n, amount, completeOffset)) {
      r.completed = true;
      r.completedFrame = static_cast<int>(frame);
    }
  }
  r.deadFraction = counted > 0 ? static_cast<float>(dead) / counted : 0.0f;
  return r;
}

// --- the builder ----------------------------------------------------------------------

GlyphGeometry BuildGlyph(const GlyphData& glyph, const BuildOptions& o) {
  GlyphGeometry g;
  g.set = glyph.set;
  g.name = glyph.name;
  g.width = glyph.width;
  g.box = {0, 0, glyph.width, 1};
  g.strokeWidth = o.strokeWidth;
  g.checkpointRadius = o.checkpointRadius;

  for (size_t i = 0; i < glyph.strokes.size(); ++i) {
    const StrokeData& d = glyph.strokes[i];
    StrokeGeometry s;
    // The index counts from 0 but the names from 1, so the first stroke is "Path-1-2".
    s.index = static_cast<int>(i);
    s.number = s.index + 1;
    s.from = s.number;
    s.to = s.number + 1;
    s.name = "Path-" + std::to_string(s.from) + "-" + std::to_string(s.to);
    s.kind = d.kind;
    s.join = d.join;
    const float half = o.strokeWidth * 0.5f;
    if (d.kind == StrokeKind::Point) {
      const Vec2 at = ToWorld(d.start, glyph.width);
      s.path = {at};
      s.checkpoints = {at};
      s.guide = {at};
      s.centroid = at;
      s.startMarker = s.endMarker = at;
      // A dot has one end, so both directions share one fill.
      s.fill = s.reverseFill = {fr::kRadial360, 0, true};
      const float r = half * 1.3f + o.imagePadding;
      s.imageRect = {at.x - r, at.y - r, 2 * r, 2 * r};
    } else {
      s.path = CentreLine(d, glyph.width, o.sampleSpacing);
      s.signedArea = SignedArea(s.path);
      if (d.kind == StrokeKind::Linear) {
        PlaceCheckpoints(s, o);
        const Vec2 a = s.checkpoints.front(), b = s.checkpoints.back();
        // The image fills along its longer axis, from the start end.
        if (std::fabs(b.x - a.x) >= std::fabs(b.y - a.y)) s.fill = {fr::kHorizontal, a.x <= b.x ? 0 : 1, true};
        else s.fill = {fr::kVertical, a.y <= b.y ? 0 : 1, true};
        // Derived from s.fill, which therefore has to be set first.
        s.reverseFill = fr::ReverseFill(fr::FillRule::Linear, s.fill, s.centroid, b);
        s.imageRect = BoundsOf(s.path, half + o.imagePadding);
      } else {
        const bool joined = d.join != Join::Lift && !g.strokes.empty();
        // The current stroke is not in the list yet, so back() is the one before it.
        ChooseRadialFill(s, o, joined ? &g.strokes.back() : nullptr);
        float extent = 0;
        // The square reaches equally far on all sides, which puts the centroid in the middle of
        // the image, where a radial fill turns. A farthest offset of 0.4 with 0.05 half width and
        // 0.02 padding gives a side of 0.94.
        for (Vec2 p : s.path) extent = std::max({extent, std::fabs(p.x - s.centroid.x), std::fabs(p.y - s.centroid.y)});
        extent += half + o.imagePadding;
        s.imageRect = {s.centroid.x - extent, s.centroid.y - extent, 2 * extent, 2 * extent};
      }
    }
    // Radial strokes already got their reaches from ChooseRadialFill.
    if (d.kind != StrokeKind::Radial) {
      const Reach r = MeasureReach(s, o);
      s.forwardReach = r.forward;
      s.reverseReach = r.reverse;
    }
    const float reach = std::min(s.forwardReach, s.reverseReach);
    // The required fill stays below what the weaker direction can reach, rounded down to
    // hundredths: a reach of 0.953 with a margin of 0.02 gives 0.93, unless the default is lower.
    // The next line keeps it at 0.05 or more, even when a reach is zero.
    s.completeOffset = std::min(o.defaultCompleteOffset, std::floor((reach - o.completeMargin) * 100.0f) / 100.0f);
    s.completeOffset = std::max(s.completeOffset, 0.05f);
    g.strokes.push_back(std::move(s));
  }

  // Body colliders: along the whole stroke, kept off other strokes' starts unless the two
  // printed strokes touch there anyway (a shared corner, a stem a bowl starts on).
  for (StrokeGeometry& s : g.strokes) {
    // This needs the start markers of later strokes too, so it waits until the whole list is
    // built.
    s.body = BodyCapsules(s.path, o.bodyRadius);
    for (const StrokeGeometry& other : g.strokes) {
      if (&other == &s) continue;
      const Vec2 start = other.startMarker;
      if (DistanceToPath(start, s.path) <= o.strokeWidth) continue;
      for (Capsule& c : s.body) {
        // A radius of 0.2 with a start 0.25 away and a clearance of 0.1 shrinks to 0.15. The
        // narrowed radius carries over to the next stroke checked, so the tightest start decides,
        // but the printed half width is the lower limit.
        const float room = DistanceToSegment(start, c.a, c.b) - o.startClearance;
        c.radius = std::max(o.strokeWidth * 0.5f, std::min(c.radius, room));
      }
    }
  }

  // The bounds cover the printed strokes, centre lines plus half the width, and not the larger
  // image rectangles.
  std::vector<Vec2> all;
  for (const StrokeGeometry& s : g.strokes) all.insert(all.end(), s.path.begin(), s.path.end());
  g.bounds = BoundsOf(all, o.strokeWidth * 0.5f);
  return g;
}

}  // namespace scrivlet::glyph
