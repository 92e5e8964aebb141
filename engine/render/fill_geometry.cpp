#include "engine/render/fill_geometry.h"

#include <array>

namespace engine {

namespace {

// A point of the quad in normalised coordinates (0..1 on each axis, y up).
struct Norm {
  float s, t;
};

void Emit(Mesh& mesh, const Rect& quad, const UvRect& uv, const Color& color, const std::vector<Norm>& fan) {
  // fan[0] is the pivot; the polygon is star-shaped around it, so a fan covers it exactly.
  if (fan.size() < 3) return;
  int base = static_cast<int>(mesh.vertices.size());
  for (const Norm& n : fan)
    mesh.vertices.push_back({{quad.x + quad.width * n.s, quad.y + quad.height * n.t}, color, uv.At(n.s, n.t)});
  for (size_t i = 1; i + 1 < fan.size(); ++i) mesh.Triangle(base, base + static_cast<int>(i), base + static_cast<int>(i) + 1);
}

// The radial sweeps, described in a "square space" q = ((s - pivot.s) / scale.s,
// (t - pivot.t) / scale.t) in which angles are measured. The quad is then the box
// [lo, hi] of q and lies within the angle range [rangeStart, rangeStart + span].
struct Radial {
  Norm pivot;
  Norm scale;
  Vec2 lo, hi;
  float rangeStart;  // degrees, anticlockwise from +x
  float span;        // degrees
};

Radial RadialFor(FillMethod method, int origin) {
  switch (method) {
    case FillMethod::Radial90: {
      // Corners 0 BL, 1 TL, 2 TR, 3 BR; the quad lies in the quarter [a, a + 90].
      static constexpr std::array<Norm, 4> kCorner{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
      static constexpr std::array<float, 4> kStart{0, -90, -180, 90};
      Norm p = kCorner[origin];
      Vec2 lo{-p.s, -p.t}, hi{1 - p.s, 1 - p.t};
      return {p, {1, 1}, lo, hi, kStart[origin], 90};
    }
    case FillMethod::Radial180: {
      // Edges 0 bottom, 1 left, 2 top, 3 right; the quad lies in the half-plane facing in.
      switch (origin) {
        case 1: return {{0, 0.5f}, {1, 0.5f}, {0, -1}, {1, 1}, -90, 180};
        case 2: return {{0.5f, 1}, {0.5f, 1}, {-1, -1}, {1, 0}, 180, 180};
        case 3: return {{1, 0.5f}, {1, 0.5f}, {-1, -1}, {0, 1}, 90, 180};
        default: return {{0.5f, 0}, {0.5f, 1}, {-1, 0}, {1, 1}, 0, 180};
      }
    }
    default: {
      // Sides 0 bottom, 1 right, 2 top, 3 left: the sweep starts pointing at that side.
      static constexpr std::array<float, 4> kStart{-90, 0, 90, 180};
      return {{0.5f, 0.5f}, {0.5f, 0.5f}, {-1, -1}, {1, 1}, kStart[origin], 360};
    }
  }
}

// Where the ray from the pivot at `degrees` leaves the box [lo, hi].
Vec2 RayExit(const Radial& r, float degrees) {
  // Directions within a hair of an axis are snapped onto it, so a ray running along an edge
  // through the pivot (radial 90 and 180 start and end there) reaches the far corner.
  double a = static_cast<double>(degrees) * (3.14159265358979323846 / 180.0);
  double dx = std::cos(a), dy = std::sin(a);
  if (std::abs(dx) < 1e-6) dx = 0;
  if (std::abs(dy) < 1e-6) dy = 0;
  double t = 1e30;
  if (dx > 0) t = std::min(t, r.hi.x / dx);
  if (dx < 0) t = std::min(t, r.lo.x / dx);
  if (dy > 0) t = std::min(t, r.hi.y / dy);
  if (dy < 0) t = std::min(t, r.lo.y / dy);
  if (t > 1e29) t = 0;
  Vec2 q{static_cast<float>(dx * t), static_cast<float>(dy * t)};
  // Snap onto the box to keep rounding from leaving slivers outside the quad.
  q.x = std::clamp(q.x, r.lo.x, r.hi.x);
  q.y = std::clamp(q.y, r.lo.y, r.hi.y);
  return q;
}

void AppendRadial(Mesh& mesh, const Rect& quad, const UvRect& uv, const FillSettings& fill, float amount,
                  const Color& color) {
  Radial r = RadialFor(fill.method, fill.origin);
  // Clockwise on screen (y up) is decreasing angle.
  float sign = fill.clockwise ? -1.0f : 1.0f;
  float start = fill.clockwise ? r.rangeStart + r.span : r.rangeStart;
  float sweep = amount * r.span;

  auto toNorm = [&](const Vec2& q) { return Norm{r.pivot.s + q.x * r.scale.s, r.pivot.t + q.y * r.scale.t}; };

  struct Corner {
    float along;  // degrees swept from the start to reach it
    Vec2 q;
  };
  std::vector<Corner> corners;
  const float eps = 1e-3f;
  for (Vec2 q : {Vec2{r.lo.x, r.lo.y}, Vec2{r.lo.x, r.hi.y}, Vec2{r.hi.x, r.hi.y}, Vec2{r.hi.x, r.lo.y}}) {
    if (glm::length(q) < 1e-6f) continue;  // the pivot itself
    float deg = std::atan2(q.y, q.x) * kRad2Deg;
    float along = std::fmod((deg - start) * sign, 360.0f);
    if (along < 0) along += 360.0f;
    if (along > 360.0f - eps) along = 0;
    if (along > eps && along < sweep - eps) corners.push_back({along, q});
  }
  std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.along < b.along; });

  std::vector<Norm> fan;
  fan.push_back(r.pivot);
  fan.push_back(toNorm(RayExit(r, start)));
  for (const Corner& c : corners) fan.push_back(toNorm(c.q));
  fan.push_back(toNorm(RayExit(r, start + sign * sweep)));
  Emit(mesh, quad, uv, color, fan);
}

}  // namespace

void AppendQuad(Mesh& mesh, const Rect& quad, const UvRect& uv, const Color& color) {
  Emit(mesh, quad, uv, color, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
}

void AppendFilledQuad(Mesh& mesh, const Rect& quad, const UvRect& uv, const FillSettings& fillIn,
                      const Color& color) {
  FillSettings fill = fillIn;
  float amount = Clamp01(fill.amount);
  if (!(amount >= 0.001f)) return;  // also rejects NaN
  int maxOrigin = (fill.method == FillMethod::Horizontal || fill.method == FillMethod::Vertical) ? 1 : 3;
  if (fill.origin < 0 || fill.origin > maxOrigin) fill.origin = 0;
  if (amount >= 1.0f) {
    AppendQuad(mesh, quad, uv, color);
    return;
  }
  switch (fill.method) {
    case FillMethod::Horizontal: {
      float s0 = fill.origin == 1 ? 1 - amount : 0, s1 = fill.origin == 1 ? 1 : amount;
      Emit(mesh, quad, uv, color, {{s0, 0}, {s0, 1}, {s1, 1}, {s1, 0}});
      return;
    }
    case FillMethod::Vertical: {
      float t0 = fill.origin == 1 ? 1 - amount : 0, t1 = fill.origin == 1 ? 1 : amount;
      Emit(mesh, quad, uv, color, {{0, t0}, {0, t1}, {1, t1}, {1, t0}});
      return;
    }
    case FillMethod::Radial90:
    case FillMethod::Radial180:
    case FillMethod::Radial360:
      AppendRadial(mesh, quad, uv, fill, amount, color);
      return;
  }
  // An unknown method value (a hand-edited number): draw the whole image.
  AppendQuad(mesh, quad, uv, color);
}

}  // namespace engine
