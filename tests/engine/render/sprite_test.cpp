#include "engine/render/sprite.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

// A 30 x 30 sprite at (10, 20) in a 100 x 50 texture, with 10-pixel borders all round.
Sprite Bordered() {
  Sprite s;
  s.texture = TextureHandle{7};
  s.rect = {10, 20, 30, 30};
  s.textureWidth = 100;
  s.textureHeight = 50;
  s.border = {10, 10, 10, 10};
  return s;
}

TEST(Sprite, UvAndSize) {
  Sprite s = Bordered();
  s.pixelsPerUnit = 10;
  EXPECT_EQ(s.size(), Vec2(3, 3));
  UvRect uv = s.uv();
  // Bottom-left of the quad samples the rect's bottom-left (y down in the texture).
  EXPECT_EQ(uv.bottomLeft, Vec2(0.1f, 1.0f));
  EXPECT_EQ(uv.topRight, Vec2(0.4f, 0.4f));
}

TEST(Sprite, NineSliceKeepsCornersAndStretchesTheMiddle) {
  Mesh m;
  AppendSlicedQuad(m, {0, 0, 200, 80}, Bordered(), 1.0f);
  EXPECT_EQ(m.TriangleCount(), 18);
  std::set<float> xs, ys;
  for (const Vertex& v : m.vertices) {
    xs.insert(v.pos.x);
    ys.insert(v.pos.y);
    // Corners map to the sprite's border texels exactly.
    if (v.pos.x == 10) {
      EXPECT_NEAR(v.uv.x, 0.2f, 1e-6f);
    }
    if (v.pos.x == 190) {
      EXPECT_NEAR(v.uv.x, 0.3f, 1e-6f);
    }
    if (v.pos.y == 10) {
      EXPECT_NEAR(v.uv.y, 0.8f, 1e-6f);
    }
    if (v.pos.y == 70) {
      EXPECT_NEAR(v.uv.y, 0.6f, 1e-6f);
    }
  }
  EXPECT_EQ(xs, (std::set<float>{0, 10, 190, 200}));
  EXPECT_EQ(ys, (std::set<float>{0, 10, 70, 80}));
  EXPECT_NEAR(MeshArea(m), 200 * 80, 1e-2f);

  // Too narrow for its borders: they shrink in proportion, nothing is inverted.
  Mesh narrow;
  AppendSlicedQuad(narrow, {0, 0, 10, 80}, Bordered(), 1.0f);
  for (const Vertex& v : narrow.vertices) EXPECT_TRUE(v.pos.x == 0 || v.pos.x == 5 || v.pos.x == 10) << v.pos.x;
  EXPECT_NEAR(MeshArea(narrow), 10 * 80, 1e-2f);

  // Without the centre, a frame; without borders, the plain quad.
  Mesh frame;
  AppendSlicedQuad(frame, {0, 0, 200, 80}, Bordered(), 1.0f, Color::White(), false);
  EXPECT_NEAR(MeshArea(frame), 200 * 80 - 180 * 60, 1e-2f);
  Sprite plain = Bordered();
  plain.border = {0, 0, 0, 0};
  Mesh quad;
  AppendSlicedQuad(quad, {0, 0, 200, 80}, plain, 1.0f);
  EXPECT_EQ(quad.TriangleCount(), 2);
}

}  // namespace
}  // namespace engine
