#include "engine/render/line_mesh.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/render_device.h"

namespace engine {
namespace {

// Width 1 with a fringe of 0.05: the solid core reaches 0.475 from the centre line, the
// fringe 0.525.
LineStyle Style() {
  LineStyle s;
  s.width = 0.5f;
  s.widthMultiplier = 2.0f;
  s.unitsPerPixel = 0.05f;
  return s;
}

Mesh Line(std::vector<Vec2> pts, const LineStyle& style = Style()) {
  Mesh m;
  AppendLineMesh(m, pts, style);
  return m;
}

void ExpectFinite(const Mesh& m) {
  for (const Vertex& v : m.vertices) {
    ASSERT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y));
    ASSERT_TRUE(std::isfinite(v.color.a));
  }
}

TEST(LineMesh, StraightLineCoversItsWidthAndRoundCaps) {
  Mesh m = Line({{0, 0}, {10, 0}});
  ExpectFinite(m);
  struct Probe {
    Vec2 p;
    bool covered;
  };
  const Probe probes[] = {
      {{5, 0}, true},       {{5, 0.45f}, true},    {{5, -0.45f}, true},  // the body
      {{5, 0.55f}, false},  {{5, -0.6f}, false},                         // beyond the width
      {{10.4f, 0}, true},   {{10.3f, 0.3f}, true}, {{-0.3f, -0.3f}, true},  // the end discs
      {{10.45f, 0.45f}, false}, {{-0.45f, 0.45f}, false},  // a square cap would cover these
      {{10.6f, 0}, false},  {{-0.6f, 0}, false},
  };
  for (const Probe& pr : probes)
    EXPECT_EQ(MeshCovers(m, pr.p), pr.covered) << pr.p.x << "," << pr.p.y;
}

TEST(LineMesh, OuterFringeFadesToTransparent) {
  Mesh m = Line({{0, 0}, {10, 0}});
  float maxDistance = 0;
  for (const Vertex& v : m.vertices) {
    float d = std::abs(v.pos.y);
    if (v.pos.x >= 0 && v.pos.x <= 10) maxDistance = std::max(maxDistance, d);
    // Outermost vertices carry alpha 0, the core alpha 1.
    if (std::abs(d - 0.525f) < 1e-4f) {
      EXPECT_EQ(v.color.a, 0.0f);
    }
    if (d < 0.48f && v.pos.x >= 0 && v.pos.x <= 10) {
      EXPECT_EQ(v.color.a, 1.0f);
    }
  }
  EXPECT_NEAR(maxDistance, 0.525f, 1e-4f);
}

TEST(LineMesh, JoinsAreRoundOnTheOuterSide) {
  // A right-angle turn at (10, 0): the outer corner is rounded, not mitred.
  Mesh m = Line({{0, 0}, {10, 0}, {10, 10}});
  EXPECT_TRUE(MeshCovers(m, {10.3f, -0.3f}));
  EXPECT_FALSE(MeshCovers(m, {10.45f, -0.45f}));
  EXPECT_TRUE(MeshCovers(m, {10, 5}));
}

TEST(LineMesh, DegenerateInputsStaySane) {
  // One point, repeated points only: a round dot.
  for (auto pts : {std::vector<Vec2>{{3, 3}}, std::vector<Vec2>{{3, 3}, {3, 3}, {3, 3}}}) {
    Mesh m = Line(pts);
    ExpectFinite(m);
    EXPECT_TRUE(MeshCovers(m, {3.3f, 3.3f}));
    EXPECT_FALSE(MeshCovers(m, {3.45f, 3.45f}));
    EXPECT_FALSE(MeshCovers(m, {3.6f, 3}));
  }
  // Repeated points in the middle change nothing.
  Mesh withRepeats = Line({{0, 0}, {5, 0}, {5, 0}, {10, 0}});
  ExpectFinite(withRepeats);
  EXPECT_TRUE(MeshCovers(withRepeats, {5, 0.45f}));
  EXPECT_FALSE(MeshCovers(withRepeats, {5, 0.6f}));
  // A full reversal gets a half disc ahead of the turning point.
  Mesh reversal = Line({{0, 0}, {10, 0}, {0, 0}});
  ExpectFinite(reversal);
  EXPECT_TRUE(MeshCovers(reversal, {10.4f, 0}));
  EXPECT_TRUE(MeshCovers(reversal, {10.3f, 0.3f}));
  EXPECT_TRUE(MeshCovers(reversal, {10.3f, -0.3f}));
  // Nearly a reversal, both ways.
  for (float dy : {1e-4f, -1e-4f}) {
    Mesh sharp = Line({{0, 0}, {10, 0}, {0, dy}});
    ExpectFinite(sharp);
    EXPECT_TRUE(MeshCovers(sharp, {10.4f, 0})) << dy;
  }
  // Nothing to draw: no points, zero width, non-finite points dropped.
  EXPECT_EQ(Line({}).TriangleCount(), 0);
  LineStyle zero = Style();
  zero.widthMultiplier = 0;
  EXPECT_EQ(Line({{0, 0}, {1, 1}}, zero).TriangleCount(), 0);
  Mesh withNan = Line({{0, 0}, {NAN, 1}, {10, 0}});
  ExpectFinite(withNan);
  EXPECT_TRUE(MeshCovers(withNan, {5, 0}));
}

TEST(LineMesh, RendersGradientAndSmoothEdges) {
  // In pixels: unitsPerPixel 1, a horizontal line 20 px wide from red to blue on black.
  const int w = 200, h = 60;
  auto device = RenderDevice::CreateOffscreen(w, h);
  ASSERT_TRUE(device);
  LineStyle s;
  s.width = 20;
  s.unitsPerPixel = 1;
  s.gradient = Gradient::TwoColors(Color(1, 0, 0), Color(0, 0, 1));
  Mesh m;
  AppendLineMesh(m, std::vector<Vec2>{{20, 30.5f}, {180, 30.5f}}, s);
  device->Clear(Color::Black());
  device->DrawMesh({}, m);
  PixelImage img = device->ReadPixels();
  Rgba8 start = img.At(22, 30), end = img.At(178, 30), mid = img.At(100, 30);
  EXPECT_GT(start.r, 230);
  EXPECT_LT(start.b, 30);
  EXPECT_GT(end.b, 230);
  EXPECT_LT(end.r, 30);
  EXPECT_NEAR(mid.r, 128, 12);
  EXPECT_NEAR(mid.b, 128, 12);
  // Across the edge at y = 30.5 + 10: solid inside, the pixel centred on the edge half
  // blended, black beyond.
  EXPECT_GT(img.At(100, 37).r, 100);
  int edge = img.At(100, 40).r + img.At(100, 40).b;
  EXPECT_GT(edge, 10);
  EXPECT_LT(edge, 250);
  EXPECT_EQ(img.At(100, 43), (Rgba8{0, 0, 0, 255}));
  // The round cap reaches 10 px before the first point.
  EXPECT_GT(img.At(12, 30).r, 100);
  EXPECT_EQ(img.At(11, 21), (Rgba8{0, 0, 0, 255}));  // a square cap's corner
}

TEST(LineMesh, RendersWithoutPinholes) {
  // The rasteriser is only watertight where triangles share whole edges; a curve has a join at
  // every point, and any T-junction there shows as background specks inside the stroke.
  const int w = 720, h = 300;
  auto device = RenderDevice::CreateOffscreen(w, h);
  ASSERT_TRUE(device);
  std::vector<Vec2> pts;
  for (int k = 0; k < 60; ++k) pts.push_back({50 + k * 11.0f, 150 + 80 * std::sin(k * 0.2f)});
  pts.push_back({600, 100});  // and a sharp reversal
  LineStyle s;
  s.width = 18;
  s.unitsPerPixel = 1;
  s.gradient = Gradient::TwoColors(Color(1, 0, 0), Color(0, 0, 1));
  Mesh m;
  AppendLineMesh(m, pts, s);
  device->Clear(Color::White());
  device->DrawMesh({}, m);
  PixelImage img = device->ReadPixels();
  auto distance = [&](Vec2 p) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      Vec2 d = pts[i + 1] - pts[i];
      float t = std::clamp(glm::dot(p - pts[i], d) / glm::dot(d, d), 0.0f, 1.0f);
      best = std::min(best, glm::length(p - (pts[i] + d * t)));
    }
    return best;
  };
  // The core is 8.5 px from the centre line; SDL's software rasteriser places an edge only to
  // within about a pixel and a half, so look 2 px inside it.
  int holes = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (img.At(x, y).g > 40 && distance({x + 0.5f, y + 0.5f}) < 6.5f) {
        ++holes;
        ADD_FAILURE() << "pinhole at " << x << "," << y;
      }
  EXPECT_EQ(holes, 0);
}

}  // namespace
}  // namespace engine
