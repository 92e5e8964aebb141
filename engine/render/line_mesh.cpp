#include "engine/render/line_mesh.h"

namespace engine {

namespace {

struct Builder {
  Mesh& mesh;
  float core;    // half-width of the solid core
  float outer;   // half-width including the fringe
  float fade;    // alpha factor for lines thinner than the fringe
  float maxStep;  // largest angle step on round parts, radians

  Vertex V(const Vec2& p, Color c, float alphaFactor) const {
    c.a *= fade * alphaFactor;
    return {p, c, {0.5f, 0.5f}};
  }

  // A round piece around p: from direction u0 (unit) turning by `angle` radians
  // (positive = anticlockwise), with the fringe outside. The last direction is taken as uEnd
  // when given, so the wedge meets the next segment's vertices exactly: the rasteriser
  // leaves pinholes where edges that should be shared differ in the last bits.
  void Wedge(const Vec2& p, const Vec2& u0, float angle, const Color& c, const Vec2* uEnd = nullptr) {
    int steps = std::max(1, static_cast<int>(std::ceil(std::abs(angle) / maxStep)));
    int centre = mesh.Add(V(p, c, 1));
    int prevCore = -1, prevFringe = -1;
    for (int k = 0; k <= steps; ++k) {
      float a = angle * static_cast<float>(k) / static_cast<float>(steps);
      float ca = std::cos(a), sa = std::sin(a);
      Vec2 u{u0.x * ca - u0.y * sa, u0.x * sa + u0.y * ca};
      if (k == 0) u = u0;
      if (k == steps && uEnd) u = *uEnd;
      int coreIdx = mesh.Add(V(p + u * core, c, 1));
      int fringeIdx = mesh.Add(V(p + u * outer, c, 0));
      if (k > 0) {
        mesh.Triangle(centre, prevCore, coreIdx);
        mesh.Triangle(prevCore, prevFringe, fringeIdx);
        mesh.Triangle(prevCore, fringeIdx, coreIdx);
      }
      prevCore = coreIdx;
      prevFringe = fringeIdx;
    }
  }

  // A straight piece from a to b with its fringes on both long sides. Its ends carry the
  // centre point as a vertex too: the round pieces fan out from there, and an edge that ends
  // in the middle of another (a T-junction) leaves pinholes in the software rasteriser.
  void Segment(const Vec2& a, const Vec2& b, const Vec2& n, const Color& ca, const Color& cb) {
    int a0 = mesh.Add(V(a + n * outer, ca, 0)), a1 = mesh.Add(V(a + n * core, ca, 1)), am = mesh.Add(V(a, ca, 1));
    int a2 = mesh.Add(V(a - n * core, ca, 1)), a3 = mesh.Add(V(a - n * outer, ca, 0));
    int b0 = mesh.Add(V(b + n * outer, cb, 0)), b1 = mesh.Add(V(b + n * core, cb, 1)), bm = mesh.Add(V(b, cb, 1));
    int b2 = mesh.Add(V(b - n * core, cb, 1)), b3 = mesh.Add(V(b - n * outer, cb, 0));
    auto strip = [&](int p0, int p1, int q0, int q1) {
      mesh.Triangle(p0, p1, q1);
      mesh.Triangle(p0, q1, q0);
    };
    strip(a0, a1, b0, b1);
    strip(a1, am, b1, bm);
    strip(am, a2, bm, b2);
    strip(a2, a3, b2, b3);
  }
};

Vec2 LeftNormal(const Vec2& d) { return {-d.y, d.x}; }
float Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

}  // namespace

void AppendLineMesh(Mesh& mesh, std::span<const Vec2> input, const LineStyle& style) {
  float width = style.width * style.widthMultiplier;
  if (!(width > 0) || input.empty()) return;
  float fringe = style.unitsPerPixel > 0 ? style.unitsPerPixel : 0;

  // Distinct points only: a zero-length segment has no direction.
  float minGap = std::max(width * 1e-4f, 1e-7f);
  std::vector<Vec2> pts;
  pts.reserve(input.size());
  for (const Vec2& p : input) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (pts.empty() || glm::length(p - pts.back()) > minGap) pts.push_back(p);
  }
  if (pts.empty()) return;

  Builder b{mesh, 0, 0, 1, 0};
  b.core = std::max(width * 0.5f - fringe * 0.5f, 0.0f);
  b.outer = b.core + fringe;
  if (fringe > 0 && width < fringe) b.fade = width / fringe;
  if (fringe > 0) {
    // Chord error of a quarter pixel on the outer radius.
    float rPixels = b.outer / fringe;
    float step = rPixels > 0.25f ? 2.0f * std::acos(std::max(-1.0f, 1.0f - 0.25f / rPixels)) : kPi;
    b.maxStep = std::clamp(step, 5.0f * kDeg2Rad, 45.0f * kDeg2Rad);
  } else {
    b.maxStep = kPi / 16;
  }

  if (pts.size() == 1) {
    b.Wedge(pts[0], {1, 0}, 2 * kPi, style.gradient.Evaluate(0));
    return;
  }

  std::vector<float> along(pts.size(), 0.0f);
  for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
  float total = along.back();
  std::vector<Color> colors(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) colors[i] = style.gradient.Evaluate(total > 0 ? along[i] / total : 0);

  size_t segs = pts.size() - 1;
  std::vector<Vec2> dirs(segs);
  for (size_t i = 0; i < segs; ++i) dirs[i] = glm::normalize(pts[i + 1] - pts[i]);

  for (size_t i = 0; i < segs; ++i) b.Segment(pts[i], pts[i + 1], LeftNormal(dirs[i]), colors[i], colors[i + 1]);

  // Joins: fill the gap on the outer side of each turn with a round wedge.
  for (size_t i = 1; i < pts.size() - 1; ++i) {
    const Vec2& d0 = dirs[i - 1];
    const Vec2& d1 = dirs[i];
    float turn = Cross(d0, d1);
    float side = turn > 0 ? -1.0f : 1.0f;  // outer side: right of a left turn
    Vec2 u0 = LeftNormal(d0) * side, u1 = LeftNormal(d1) * side;
    float angle = std::atan2(Cross(u0, u1), glm::dot(u0, u1));
    // A reversal: go round the far side, ahead of the incoming segment.
    if (std::abs(angle) > kPi - 1e-3f) angle = -side * kPi;
    if (std::abs(angle) < 1e-4f) continue;
    b.Wedge(pts[i], u0, angle, colors[i], &u1);
  }

  // Caps: half discs behind the first point and ahead of the last.
  Vec2 startNormal = LeftNormal(dirs.front()), endNormal = LeftNormal(dirs.back());
  Vec2 startBack = -startNormal, endBack = -endNormal;
  b.Wedge(pts.front(), startNormal, kPi, colors.front(), &startBack);
  b.Wedge(pts.back(), endNormal, -kPi, colors.back(), &endBack);
}

}  // namespace engine
