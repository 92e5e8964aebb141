/*
 * Cuts a polygon outline into convex pieces that fit Box2D's polygon shape. The outline is first
 * cleaned of useless points, then turned counter-clockwise, then either passed on whole or clipped
 * ear by ear, and each piece is checked before it goes out. The order matters: the convexity and
 * ear tests read the sign of a cross product, which only means "left turn" once the winding is
 * fixed.
 */
#include "engine/physics/convex_pieces.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine::physics_detail {
namespace {

// Twice the signed area of the triangle o, a, b, positive when it runs counter-clockwise: (0,0),
// (1,0), (0,1) gives 1.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); }

// A convex piece Box2D accepts: three to eight vertices that don't collapse under its
// welding (half a linear slop) and enclose a real area.
bool ValidPiece(const b2Vec2* v, int n) {
  if (n < 3 || n > b2_maxPolygonVertices) return false;
  for (int i = 0; i < n; ++i)
    if (b2DistanceSquared(v[i], v[(i + 1) % n]) < b2_linearSlop * b2_linearSlop) return false;
  float area = 0;
  for (int i = 1; i + 1 < n; ++i) area += Cross(v[0], v[i], v[i + 1]);
  return std::abs(area) * 0.5f > 1e-6f;
}

}  // namespace

std::vector<std::vector<b2Vec2>> ConvexPieces(std::vector<b2Vec2> p, const std::string& who) {
  std::vector<std::vector<b2Vec2>> out;
  // Drop repeated and collinear points.
  for (bool changed = true; changed && p.size() >= 3;) {
    changed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      b2Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      float len = std::max(b2Distance(a, b), b2Distance(b, c));
      // The cross product grows with the square of the size, so the collinearity limit is scaled
      // by the longer edge squared and works alike for small and large outlines.
      if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop ||
          std::abs(Cross(a, b, c)) <= 1e-6f * len * len) {
        p.erase(p.begin() + static_cast<long>(i));
        changed = true;
        // Removing a point gives its neighbours new neighbours, so the scan starts over until a
        // full pass removes nothing.
        break;
      }
    }
  }
  if (p.size() < 3) return out;
  float area = 0;
  for (size_t i = 1; i + 1 < p.size(); ++i) area += Cross(p[0], p[i], p[i + 1]);
  if (area < 0) std::reverse(p.begin(), p.end());
  bool convex = true;
  for (size_t i = 0; i < p.size(); ++i)
    if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0) convex = false;
  if (convex && p.size() <= static_cast<size_t>(b2_maxPolygonVertices)) {
    if (ValidPiece(p.data(), static_cast<int>(p.size()))) out.push_back(p);
    return out;
  }
  std::vector<b2Vec2> rest = p;
  while (rest.size() > 3) {
    size_t n = rest.size();
    bool cut = false;
    for (size_t i = 0; i < n; ++i) {
      b2Vec2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
      // A reflex or flat corner can't be an ear.
      if (Cross(a, b, c) <= 0) continue;
      // A vertex on the ear's border (within rounding) blocks it too: a diagonal through a
      // reflex vertex would cut across the outside.
      float size = std::max({b2DistanceSquared(a, b), b2DistanceSquared(b, c), b2DistanceSquared(c, a)});
      // The slack is negative, so points slightly outside an edge still block the ear: a longest
      // edge of 2 gives size 4 and eps -4e-5.
      float eps = -1e-5f * size;
      bool empty = true;
      for (size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        b2Vec2 q = rest[j];
        if (Cross(a, b, q) >= eps && Cross(b, c, q) >= eps && Cross(c, a, q) >= eps) empty = false;
      }
      if (!empty) continue;
      std::vector<b2Vec2> tri{a, b, c};
      // A sliver is not output, but its vertex is still clipped below so the loop can go on.
      if (ValidPiece(tri.data(), 3)) out.push_back(tri);
      rest.erase(rest.begin() + static_cast<long>(i));
      cut = true;
      break;
    }
    if (!cut) {
      Log::Warning("polygon collider on " + who + " crosses itself; part of it is left out");
      return out;
    }
  }
  if (ValidPiece(rest.data(), 3)) out.push_back(rest);
  return out;
}

}  // namespace engine::physics_detail
