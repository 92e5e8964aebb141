#pragma once
// A sprite: a rectangle of a texture with a pivot, a pixels-per-unit scale and the border
// that 9-slicing keeps unstretched.
#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

struct Sprite {
  TextureHandle texture;
  PixelRect rect;             // in the texture, pixels, y down from its top-left
  int textureWidth = 0;       // the whole texture's size, for texture coordinates
  int textureHeight = 0;
  Vec2 pivot{0.5f, 0.5f};     // normalised within rect, y up (0, 0 = bottom-left)
  float pixelsPerUnit = 100;
  Vec4 border{0, 0, 0, 0};    // pixels kept unstretched: left, bottom, right, top

  bool valid() const { return texture.valid() && rect.w > 0 && rect.h > 0; }
  bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
  // Size in local units (rect / pixelsPerUnit).
  Vec2 size() const;
  // Texture coordinates of rect, for the geometry builders.
  UvRect uv() const;

  // The whole of a texture of the given size.
  static Sprite Whole(TextureHandle texture, int width, int height, float pixelsPerUnit = 100);
};

// A 9-sliced quad: corners keep their size (border pixels * unitsPerBorderPixel local
// units), edges stretch along one axis, the centre along both. When the quad is smaller
// than its two borders on an axis, both borders shrink in proportion. Without a border
// this is the plain quad. When fillCenter is false the centre cell is left out.
void AppendSlicedQuad(Mesh& mesh, const Rect& quad, const Sprite& sprite, float unitsPerBorderPixel,
                      const Color& color = Color::White(), bool fillCenter = true);

}  // namespace engine
