#include "engine/render/fill_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/render_device.h"

namespace engine {
namespace {

using M = FillMethod;

// Points are in the quad's normalised coordinates (0..1, y up), kept well away from the cut
// so the pixel check is not a question of rounding.
struct P {
  float s, t;
};

struct FillCase {
  M method;
  int origin;
  bool clockwise;
  float amount;
  std::vector<P> covered;
  std::vector<P> uncovered;
};

std::string Name(const FillCase& c) {
  return "method " + std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin) +
         (c.clockwise ? " cw " : " ccw ") + std::to_string(c.amount);
}

// A wide quad, so that the normalised-angle convention differs from true angles.
const Rect kQuad{20, 20, 200, 100};

Vec2 At(const P& p) { return {kQuad.x + kQuad.width * p.s, kQuad.y + kQuad.height * p.t}; }

const std::vector<FillCase>& Cases() {
  static const std::vector<FillCase> cases = {
      // Horizontal and vertical strips.
      {M::Horizontal, 0, true, 0.3f, {{0.1f, 0.5f}, {0.25f, 0.9f}}, {{0.4f, 0.5f}, {0.9f, 0.5f}}},
      {M::Horizontal, 1, true, 0.3f, {{0.9f, 0.5f}, {0.75f, 0.1f}}, {{0.6f, 0.5f}, {0.1f, 0.5f}}},
      {M::Vertical, 0, false, 0.4f, {{0.5f, 0.1f}, {0.9f, 0.35f}}, {{0.5f, 0.5f}, {0.5f, 0.9f}}},
      {M::Vertical, 1, false, 0.4f, {{0.5f, 0.9f}, {0.1f, 0.65f}}, {{0.5f, 0.5f}, {0.5f, 0.1f}}},
      // Radial 90 around the origin corner, a quarter of the sweep.
      {M::Radial90, 0, true, 0.25f, {{0.1f, 0.9f}}, {{0.5f, 0.5f}, {0.9f, 0.1f}}},
      {M::Radial90, 0, false, 0.25f, {{0.9f, 0.1f}}, {{0.5f, 0.5f}, {0.1f, 0.9f}}},
      {M::Radial90, 1, true, 0.25f, {{0.9f, 0.9f}}, {{0.5f, 0.5f}, {0.1f, 0.1f}}},
      {M::Radial90, 1, false, 0.25f, {{0.1f, 0.1f}}, {{0.5f, 0.5f}, {0.9f, 0.9f}}},
      {M::Radial90, 2, true, 0.25f, {{0.9f, 0.1f}}, {{0.5f, 0.5f}, {0.1f, 0.9f}}},
      {M::Radial90, 2, false, 0.25f, {{0.1f, 0.9f}}, {{0.5f, 0.5f}, {0.9f, 0.1f}}},
      {M::Radial90, 3, true, 0.25f, {{0.1f, 0.1f}}, {{0.5f, 0.5f}, {0.9f, 0.9f}}},
      {M::Radial90, 3, false, 0.25f, {{0.9f, 0.9f}}, {{0.5f, 0.5f}, {0.1f, 0.1f}}},
      {M::Radial90, 0, true, 0.75f, {{0.1f, 0.9f}, {0.5f, 0.5f}, {0.9f, 0.9f}}, {{0.9f, 0.1f}}},
      // Radial 180 around the middle of the origin edge.
      {M::Radial180, 0, true, 0.25f, {{0.1f, 0.2f}}, {{0.5f, 0.9f}, {0.9f, 0.2f}}},
      {M::Radial180, 0, false, 0.25f, {{0.9f, 0.2f}}, {{0.5f, 0.9f}, {0.1f, 0.2f}}},
      {M::Radial180, 1, true, 0.25f, {{0.2f, 0.9f}}, {{0.9f, 0.5f}, {0.2f, 0.1f}}},
      {M::Radial180, 1, false, 0.25f, {{0.2f, 0.1f}}, {{0.9f, 0.5f}, {0.2f, 0.9f}}},
      {M::Radial180, 2, true, 0.25f, {{0.9f, 0.8f}}, {{0.5f, 0.1f}, {0.1f, 0.8f}}},
      {M::Radial180, 2, false, 0.25f, {{0.1f, 0.8f}}, {{0.5f, 0.1f}, {0.9f, 0.8f}}},
      {M::Radial180, 3, true, 0.25f, {{0.8f, 0.1f}}, {{0.1f, 0.5f}, {0.8f, 0.9f}}},
      {M::Radial180, 3, false, 0.25f, {{0.8f, 0.9f}}, {{0.1f, 0.5f}, {0.8f, 0.1f}}},
      {M::Radial180, 0, true, 0.75f, {{0.1f, 0.2f}, {0.5f, 0.9f}, {0.6f, 0.9f}}, {{0.9f, 0.2f}}},
      // Radial 360 around the centre, starting at the origin side.
      {M::Radial360, 0, true, 0.25f, {{0.3f, 0.1f}, {0.1f, 0.3f}}, {{0.7f, 0.1f}, {0.1f, 0.7f}, {0.9f, 0.9f}}},
      {M::Radial360, 0, false, 0.25f, {{0.7f, 0.1f}, {0.9f, 0.3f}}, {{0.3f, 0.1f}, {0.9f, 0.7f}}},
      {M::Radial360, 1, true, 0.25f, {{0.9f, 0.3f}}, {{0.9f, 0.7f}, {0.3f, 0.1f}}},
      {M::Radial360, 1, false, 0.25f, {{0.9f, 0.7f}}, {{0.9f, 0.3f}, {0.3f, 0.9f}}},
      {M::Radial360, 2, true, 0.25f, {{0.7f, 0.9f}}, {{0.3f, 0.9f}, {0.9f, 0.3f}}},
      {M::Radial360, 2, false, 0.25f, {{0.3f, 0.9f}}, {{0.7f, 0.9f}, {0.1f, 0.3f}}},
      {M::Radial360, 3, true, 0.25f, {{0.1f, 0.7f}}, {{0.1f, 0.3f}, {0.7f, 0.9f}}},
      {M::Radial360, 3, false, 0.25f, {{0.1f, 0.3f}}, {{0.1f, 0.7f}, {0.7f, 0.1f}}},
      {M::Radial360, 0, true, 0.6f, {{0.3f, 0.1f}, {0.1f, 0.7f}, {0.7f, 0.9f}}, {{0.9f, 0.6f}, {0.7f, 0.1f}}},
      // An eighth reaches the bottom-left corner: angles are taken in the normalised square,
      // so (0.25, 0.2) is inside although its true angle on this wide quad is 59 degrees.
      {M::Radial360, 0, true, 0.125f, {{0.25f, 0.2f}, {0.4f, 0.1f}}, {{0.1f, 0.4f}, {0.6f, 0.1f}}},
      // Limits: nothing below 0.001, the whole quad at 1, an unknown origin reads as 0.
      {M::Radial360, 0, true, 0.0f, {}, {{0.5f, 0.5f}, {0.3f, 0.1f}, {0.9f, 0.9f}}},
      {M::Horizontal, 0, true, 0.0005f, {}, {{0.0f, 0.5f}, {0.001f, 0.5f}}},
      {M::Radial90, 2, false, 1.0f, {{0.05f, 0.05f}, {0.95f, 0.95f}, {0.5f, 0.5f}}, {}},
      {M::Radial360, 7, true, 0.25f, {{0.3f, 0.1f}}, {{0.7f, 0.1f}}},
  };
  return cases;
}

Mesh Build(const FillCase& c) {
  Mesh mesh;
  AppendFilledQuad(mesh, kQuad, UvRect{}, {c.method, c.origin, c.clockwise, c.amount});
  return mesh;
}

TEST(FillGeometry, TableOfCasesOnTheTriangles) {
  for (const FillCase& c : Cases()) {
    Mesh mesh = Build(c);
    for (const P& p : c.covered) EXPECT_TRUE(MeshCovers(mesh, At(p))) << Name(c) << " should cover " << p.s << "," << p.t;
    for (const P& p : c.uncovered)
      EXPECT_FALSE(MeshCovers(mesh, At(p))) << Name(c) << " should not cover " << p.s << "," << p.t;
  }
}

TEST(FillGeometry, TableOfCasesOnAHeadlessRender) {
  // The quad drawn 1:1 in pixels (local y up, so y is flipped), white on black.
  const int w = 240, h = 140;
  auto device = RenderDevice::CreateOffscreen(w, h);
  ASSERT_TRUE(device);
  for (const FillCase& c : Cases()) {
    Mesh mesh = Build(c);
    TransformMesh(mesh, {0, static_cast<float>(h)}, {1, 0}, {0, -1});
    device->Clear(Color::Black());
    device->DrawMesh(device->WhiteTexture(), mesh);
    PixelImage img = device->ReadPixels();
    ASSERT_EQ(img.width, w);
    auto pixel = [&](const P& p) {
      Vec2 q = At(p);
      int x = std::clamp(static_cast<int>(q.x), 0, w - 1), y = std::clamp(static_cast<int>(h - q.y), 0, h - 1);
      return img.At(x, y).r;
    };
    for (const P& p : c.covered) EXPECT_GT(pixel(p), 200) << Name(c) << " should paint " << p.s << "," << p.t;
    for (const P& p : c.uncovered) EXPECT_LT(pixel(p), 50) << Name(c) << " should not paint " << p.s << "," << p.t;
  }
}

TEST(FillGeometry, AreaGrowsWithAmountAndStaysInsideTheQuad) {
  for (M method : {M::Horizontal, M::Vertical, M::Radial90, M::Radial180, M::Radial360}) {
    for (int origin = 0; origin < 4; ++origin) {
      for (bool cw : {false, true}) {
        float previous = 0;
        for (int i = 1; i <= 20; ++i) {
          float amount = i / 20.0f;
          Mesh mesh;
          AppendFilledQuad(mesh, kQuad, UvRect{}, {method, origin, cw, amount});
          float area = MeshArea(mesh);
          // Linear fills grow linearly; radial ones at least monotonically.
          if (method == M::Horizontal || method == M::Vertical) {
            EXPECT_NEAR(area, amount * kQuad.width * kQuad.height, 1.0f);
          }
          EXPECT_GE(area, previous - 1e-2f) << static_cast<int>(method) << " " << origin << " " << cw << " " << amount;
          previous = area;
          for (const Vertex& v : mesh.vertices) {
            EXPECT_GE(v.pos.x, kQuad.x - 1e-3f);
            EXPECT_LE(v.pos.x, kQuad.xMax() + 1e-3f);
            EXPECT_GE(v.pos.y, kQuad.y - 1e-3f);
            EXPECT_LE(v.pos.y, kQuad.yMax() + 1e-3f);
          }
        }
        EXPECT_NEAR(previous, kQuad.width * kQuad.height, 1e-2f);
      }
    }
  }
}

TEST(FillGeometry, HalfOfARadialFillIsHalfTheQuad) {
  // Symmetry of the normalised sweep: half of 360 from any side, half of 180 from any edge.
  for (M method : {M::Radial180, M::Radial360})
    for (int origin = 0; origin < 4; ++origin) {
      Mesh mesh;
      AppendFilledQuad(mesh, kQuad, UvRect{}, {method, origin, true, 0.5f});
      EXPECT_NEAR(MeshArea(mesh), kQuad.width * kQuad.height * 0.5f, 0.5f) << static_cast<int>(method) << origin;
    }
}

TEST(FillGeometry, TextureCoordinatesFollowTheCut) {
  // The picture is cut, not squeezed: each vertex keeps the uv of its place in the quad.
  UvRect uv{{0.25f, 0.75f}, {0.5f, 0.25f}};
  for (M method : {M::Horizontal, M::Vertical, M::Radial90, M::Radial180, M::Radial360}) {
    Mesh mesh;
    AppendFilledQuad(mesh, kQuad, uv, {method, 1, false, 0.37f}, Color(1, 0, 0, 0.5f));
    ASSERT_GT(mesh.TriangleCount(), 0);
    for (const Vertex& v : mesh.vertices) {
      Vec2 expected = uv.At((v.pos.x - kQuad.x) / kQuad.width, (v.pos.y - kQuad.y) / kQuad.height);
      EXPECT_NEAR(v.uv.x, expected.x, 1e-5f);
      EXPECT_NEAR(v.uv.y, expected.y, 1e-5f);
      EXPECT_EQ(v.color, Color(1, 0, 0, 0.5f));
    }
  }
}

}  // namespace
}  // namespace engine
