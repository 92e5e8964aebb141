#pragma once
// Everything a letter template needs, derived from a glyph's stroke data, in world-friendly
// units: cap height 1, y up, origin at the left end of the glyph box's baseline (so the top
// line is y = 1, the midline 0.5 and the descender line -0.5). Pure geometry: no scene
// objects; the template builder turns it into strokes, images and colliders.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/tracing/fill_rules.h"
#include "game/tracing/glyph/glyph_data.h"

namespace scrivlet::glyph {

struct BuildOptions {
  float sampleSpacing = 0.02f;      // spacing of the dense centre line
  float checkpointSpacing = 0.15f;  // largest gap between consecutive checkpoints
  float checkpointRadius = 0.10f;   // radius of a checkpoint's collider
  float strokeWidth = 0.16f;        // printed stroke width
  float bodyRadius = 0.13f;         // radius of the body capsules (a child's finger)
  float startClearance = 0.03f;     // gap kept between a capsule and another stroke's start
  float minEndGap = 0.15f;          // a stroke's two ends at least this far apart
  // A stroke that flows on from the one before (or retraces it) keeps its end checkpoint
  // this far from the way a finger that stays down takes to its start, so the start is
  // the end that finger meets first: the checkpoint radius plus half the printed stroke,
  // so a finger anywhere on the printed way in stays off the end.
  float flowClearance = 0.18f;
  float imagePadding = 0.04f;       // around the printed stroke inside its image
  float smoothness = 0.3f;          // smoothing scale of the guide curve
  // World units per cap height of the glyph as shown: the curve smooths and samples its
  // points in world units, so its centroid depends (slightly) on the size shown.
  float worldScale = 1.0f;
  float defaultCompleteOffset = 0.85f;
  float completeMargin = 0.06f;     // completeOffset stays this far below the reachable fill
};

struct Capsule {
  Vec2 a{0, 0}, b{0, 0};
  float radius = 0;
};

struct StrokeGeometry {
  int index = 0;             // 0-based place in the tracing order
  int number = 1;            // shown at the start: index + 1
  std::string name;          // "Path-<from>-<to>"
  int from = 1, to = 2;
  StrokeKind kind = StrokeKind::Linear;
  Join join = Join::Lift;
  std::vector<Vec2> path;         // centre line of the printed stroke, dense, start to end
  std::vector<Vec2> checkpoints;  // the curve's points in order (one for a dot)
  std::vector<Vec2> guide;        // the smoothed curve through the checkpoints
  float trimStart = 0, trimEnd = 0;  // length of path before the first / after the last checkpoint
  Vec2 centroid{0, 0};            // of the smoothed curve: the radial pivot
  float signedArea = 0;           // of the centre line; > 0 anticlockwise on screen
  fill_rules::ImageFill fill;         // the stroke image's authored fill
  fill_rules::ImageFill reverseFill;  // as it becomes when traced from the other end
  engine::Rect imageRect;             // the stroke image (radial: a square centred on the centroid)
  float forwardReach = 1, reverseReach = 1;  // fill a finger reaches at the end, each way
  float completeOffset = 0.85f;
  Vec2 startMarker{0, 0}, endMarker{0, 0};  // = first and last checkpoint
  std::vector<Capsule> body;                // body colliders along the whole stroke
};

struct GlyphGeometry {
  std::string set, name;
  float width = 1;              // box width in cap heights
  engine::Rect box;             // baseline to top line: {0, 0, width, 1}
  engine::Rect bounds;          // everything printed, stroke width included
  float strokeWidth = 0.16f;
  float checkpointRadius = 0.1f;
  std::vector<StrokeGeometry> strokes;
};

GlyphGeometry BuildGlyph(const GlyphData& glyph, const BuildOptions& options = {});

// Model (y down, x in box widths) to world (y up, cap heights).
inline Vec2 ToWorld(Vec2 model, float width) { return {model.x * width, 1.0f - model.y}; }

// The guide curve's smoothing: a piecewise cubic Bezier through the points, handles along
// the neighbour-to-neighbour direction scaled by `smoothness`, sampled adaptively (split at
// the parameter midpoint until samples are closer than 0.1 or nearly straight). Fewer than
// 3 points are returned as they are.
std::vector<Vec2> SmoothCurve(const std::vector<Vec2>& points, float smoothness);
// Mean of the smoothed points, computed at `worldScale` world units per unit of `points`
// and given back in the units of `points`.
Vec2 CurveCentroid(const std::vector<Vec2>& points, float worldScale, float smoothness);

// Shoelace area of a polyline closed by its chord; > 0 when it turns anticlockwise (y up).
float SignedArea(const std::vector<Vec2>& points);
float PathLength(const std::vector<Vec2>& points);
// The part of a polyline between arc lengths s0 and s1.
std::vector<Vec2> SubPath(const std::vector<Vec2>& points, float s0, float s1);
// Points at equal arc-length steps no longer than `spacing`, both ends included.
std::vector<Vec2> ResampleEven(const std::vector<Vec2>& points, float spacing);
float DistanceToPath(Vec2 p, const std::vector<Vec2>& path);
float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b);

// The way a finger kept down goes from `previous`'s end marker to `stroke`'s start marker
// when `stroke` flows on from it or retraces it: back along (or on along) the previous
// stroke to where `stroke` begins, then along `stroke` to its first checkpoint. Empty for
// a lifted pen.
std::vector<Vec2> LeadIn(const StrokeGeometry& previous, const StrokeGeometry& stroke);

// A simulated finger tracing one stroke through the fill rules, from its start marker
// (forward) or its end marker (reverse), moving `step` along the stroke per frame and
// resting a few frames at the far end.
struct TraceOptions {
  float step = 0.03f;
  float checkpointRadius = 0.10f;
  bool quarterRestriction = true;
  Vec2 centroidShift{0, 0};  // pivot error to be robust against
  int restFrames = 3;
  // Where the finger comes from, already down, before it reaches the stroke (LeadIn): the
  // first end checkpoint it touches on the way decides the direction.
  std::vector<Vec2> leadIn;
};
struct TraceResult {
  bool completed = false;
  bool reverse = false;       // what the first touch decided
  int tracedPoints = 0;
  int pointCount = 0;
  int completedFrame = -1;
  float fillAtEnd = 0;        // fill while resting at the far end
  float deadFraction = 0;     // share of the frames (after leaving the start) with no fill
};
TraceResult SimulateTrace(const StrokeGeometry& stroke, bool fromEnd, const TraceOptions& options,
                          float completeOffset);

}  // namespace scrivlet::glyph
