#pragma once
// The filled image: the part of an image's quad that a fill amount uncovers, cut as
// triangles from the quad (texture coordinates follow the cut, so the picture does not
// stretch). Positions are in the quad's local units, y up.
//
// Conventions (the numbering the tracing rules read back, so do not renumber):
//   Horizontal  origin 0 left, 1 right: a strip growing from that side.
//   Vertical    origin 0 bottom, 1 top.
//   Radial90    origin 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right: the pivot is
//               that corner; the sweep starts along one of its two edges and ends along the
//               other.
//   Radial180   origin 0 bottom, 1 left, 2 top, 3 right: the pivot is the middle of that edge;
//               the sweep starts along the edge and ends along it on the other side.
//   Radial360   origin 0 bottom, 1 right, 2 top, 3 left: the pivot is the quad's centre; the
//               sweep starts pointing at that side's midpoint (origin 0 = pointing down).
//   clockwise   the direction of the sweep as seen on screen (y up). From the bottom origin
//               of Radial360, clockwise passes the left side first (down, left, up, right);
//               Radial90 bottom-left clockwise starts along the left edge and ends along the
//               bottom edge; Radial180 bottom clockwise starts pointing left.
//   Angles are measured in the quad's normalised space, as if it were square (for Radial180,
//   as if each half were square), so amount 0.5 of a Radial360 always reaches the opposite
//   side's midpoint and 0.125 the next corner, whatever the aspect ratio.
//   amount is clamped to 0..1; below 0.001 nothing is produced; 1 gives the whole quad.
#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine {

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

struct FillSettings {
  FillMethod method = FillMethod::Radial360;
  int origin = 0;
  bool clockwise = true;
  float amount = 1.0f;
};

// Appends the filled part of quad (local units) to mesh; vertex colours are `color`.
// An origin outside the method's range is treated as 0.
void AppendFilledQuad(Mesh& mesh, const Rect& quad, const UvRect& uv, const FillSettings& fill,
                      const Color& color = Color::White());

// The plain quad, two triangles.
void AppendQuad(Mesh& mesh, const Rect& quad, const UvRect& uv, const Color& color = Color::White());

}  // namespace engine
