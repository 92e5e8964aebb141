#pragma once
// Thick polylines as triangles: a solid core, round joins on the outer side of each turn,
// round caps at both ends, and a fringe about one pixel wide whose outer vertices have alpha 0,
// so the edges look smooth although the rasteriser draws no anti-aliasing.
//
// The visual width is width * widthMultiplier: the core is one fringe narrower and the
// fringe straddles the nominal edge. A line thinner than a pixel keeps a one-pixel fringe
// and fades by its width instead. Colour runs along the length through the gradient
// (time 0 at the first point, 1 at the last, by distance travelled).
//
// Repeated points are dropped; a line of one distinct point is a round dot; sharp reversals
// get a full half-disc join. Triangles may overlap on the inner side of a turn, which shows
// only with translucent colours.
#include <span>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine {

struct LineStyle {
  float width = 0.1f;
  float widthMultiplier = 1.0f;
  Gradient gradient;
  // The size of one screen pixel in the points' units: sets the fringe width and how finely
  // the round parts are tessellated. 0 draws hard edges.
  float unitsPerPixel = 0.01f;
};

// Appends the line's triangles to mesh (positions in the points' units; uv 0.5, 0.5, for the
// white texture).
void AppendLineMesh(Mesh& mesh, std::span<const Vec2> points, const LineStyle& style);

}  // namespace engine
