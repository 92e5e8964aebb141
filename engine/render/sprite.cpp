/*
 * Turns a sprite's pixel rectangle into local sizes and texture coordinates, and appends its
 * geometry to the caller's mesh. A bordered sprite is cut into up to nine cells placed inside its
 * own coordinates, and one without a border becomes a single quad.
 */
#include "engine/render/sprite.h"

#include "engine/render/fill_geometry.h"

namespace engine {

Vec2 Sprite::size() const {
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return {rect.w / ppu, rect.h / ppu};
}

// The first corner is the bottom-left, so it has the larger v: 64 x 32 pixels at the origin of a
// 128 x 128 texture give (0, 0.25) and (0.5, 0).
UvRect Sprite::uv() const {
  if (textureWidth <= 0 || textureHeight <= 0) return {};
  float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
  return {{rect.x / tw, (rect.y + rect.h) / th}, {(rect.x + rect.w) / tw, rect.y / th}};
}

Sprite Sprite::Whole(TextureHandle texture, int width, int height, float pixelsPerUnit) {
  Sprite s;
  s.texture = texture;
  s.rect = {0, 0, width, height};
  s.textureWidth = width;
  s.textureHeight = height;
  s.pixelsPerUnit = pixelsPerUnit;
  return s;
}

void AppendSlicedQuad(Mesh& mesh, const Rect& quad, const Sprite& sprite, float unitsPerBorderPixel,
                      const Color& color, bool fillCenter) {
  UvRect uv = sprite.uv();
  if (!sprite.hasBorder() || sprite.rect.w <= 0 || sprite.rect.h <= 0) {
    AppendQuad(mesh, quad, uv, color);
    return;
  }
  Vec4 bpx{std::max(sprite.border.x, 0.0f), std::max(sprite.border.y, 0.0f), std::max(sprite.border.z, 0.0f),
           std::max(sprite.border.w, 0.0f)};
  // Local sizes of the borders, shrunk when they do not fit.
  float l = bpx.x * unitsPerBorderPixel, b = bpx.y * unitsPerBorderPixel;
  float r = bpx.z * unitsPerBorderPixel, t = bpx.w * unitsPerBorderPixel;
  float w = std::abs(quad.width), h = std::abs(quad.height);
  // Borders of 30 and 10 on a quad 20 wide get k = 0.5 and become 15 and 5.
  if (l + r > w && l + r > 0) {
    float k = w / (l + r);
    l *= k;
    r *= k;
  }
  if (b + t > h && b + t > 0) {
    float k = h / (b + t);
    b *= k;
    t *= k;
  }
  float xs[4] = {quad.x, quad.x + l, quad.xMax() - r, quad.xMax()};
  float ys[4] = {quad.y, quad.y + b, quad.yMax() - t, quad.yMax()};
  float sw = static_cast<float>(sprite.rect.w), sh = static_cast<float>(sprite.rect.h);
  // Taken from the unshrunk borders, so a shrunk corner still shows its whole border art, scaled
  // down.
  float us[4] = {0, bpx.x / sw, 1 - bpx.z / sw, 1};  // normalised within the sprite
  float vs[4] = {0, bpx.y / sh, 1 - bpx.w / sh, 1};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      // A border of zero, or a centre squeezed out by the borders, leaves an empty cell.
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      UvRect cellUv{uv.At(us[i], vs[j]), uv.At(us[i + 1], vs[j + 1])};
      AppendQuad(mesh, cell, cellUv, color);
    }
  }
}

}  // namespace engine
