/*
 * Turns UI components into textured meshes for the draw context, and answers hit tests and mask
 * rectangles from their rect transforms. Image and RawImage build their geometry in local units
 * and leave the mapping to AddLocal. Text works in screen pixels instead: it lays the string out
 * at its on-screen size, keeps that layout until a key of its inputs changes, and hands over one
 * quad per non-empty line through AddPixels. Each mesh is the context's shared scratch mesh, so it
 * has to be added before the next BeginMesh clears it.
 */
#include "engine/render/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/paths.h"
#include "engine/render/render_context.h"
#include "engine/render/render_device.h"
#include "engine/scene/draw_order.h"

namespace engine {

Rect WorldRectOf(const RectTransform* rt) {
  if (!rt) return {};
  auto c = rt->GetWorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec3& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// ------------------------------------------------------------------ Graphic

RectTransform* Graphic::rectTransform() const { return gameObject() ? gameObject()->rectTransform() : nullptr; }

bool Graphic::RaycastHit(const Vec2& world) const {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  // Testing in local space keeps the hit exact for rotated and scaled rects, while the clip below
  // is compared in world units.
  Vec3 local = rt->InverseTransformPoint({world.x, world.y, rt->position().z});
  if (!rt->rect().Contains({local.x, local.y})) return false;
  Rect clip;
  if (EffectiveClip(gameObject(), clip) && !clip.Contains(world)) return false;
  return true;
}

// ------------------------------------------------------------------ Image

float Image::fillAmount() const { return std::isfinite(fillAmount_) ? std::clamp(fillAmount_, 0.0f, 1.0f) : 0.0f; }
// clamp alone would let NaN through, so non-finite amounts become 0.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f; }

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, static_cast<float>(sprite->rect.w));
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, static_cast<float>(sprite->rect.h));
}

Rect Image::DrawnRect() const {
  RectTransform* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  if (!preserveAspect || type == ImageType::Sliced || !sprite || sprite->rect.w <= 0 || sprite->rect.h <= 0 ||
      r.width <= 0 || r.height <= 0)
    return r;
  float spriteAspect = static_cast<float>(sprite->rect.w) / static_cast<float>(sprite->rect.h);
  float rectAspect = r.width / r.height;
  Vec2 pivot = rt->pivot();
  // A 200x100 sprite in a 100x100 rect gets height 50, and a pivot of 0.5 moves it up by 25; a
  // pivot of 0 leaves it at the bottom.
  if (spriteAspect > rectAspect) {
    float h = r.width / spriteAspect;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    float w = r.height * spriteAspect;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

void Image::Draw(DrawContext& ctx) {
  if (!rectTransform()) return;
  Rect quad = DrawnRect();
  if (quad.width <= 0 || quad.height <= 0) return;
  const Sprite* s = sprite && sprite->valid() ? sprite.get() : nullptr;
  TextureHandle texture = s ? s->texture : TextureHandle{};
  UvRect uv = s ? s->uv() : UvRect{};
  Mesh& mesh = ctx.BeginMesh();
  if (coverRect && !preserveAspect && type == ImageType::Simple && s && s->rect.w > 0 && s->rect.h > 0) {
    float spriteAspect = static_cast<float>(s->rect.w) / static_cast<float>(s->rect.h);
    float rectAspect = quad.width / quad.height;
    Vec2 pivot = rectTransform()->pivot();
    Vec2 from{0, 0}, size{1, 1};
    // A 200x100 sprite in a 100x100 rect gives size.x 0.5 and, with a central pivot, from.x 0.25:
    // the middle half of the picture fills the rect undistorted.
    if (spriteAspect > rectAspect) size.x = rectAspect / spriteAspect;
    else size.y = spriteAspect / rectAspect;
    from = (Vec2(1, 1) - size) * pivot;
    uv = UvRect{uv.At(from.x, from.y), uv.At(from.x + size.x, from.y + size.y)};
  }
  switch (type) {
    case ImageType::Simple: AppendQuad(mesh, quad, uv, color); break;
    case ImageType::Sliced:
      if (s) {
        // Border pixels in the rect's units: one unit per pixel for a 100-pixels-per-unit
        // sprite, as the canvas reference is 100 pixels per unit.
        float ppu = s->pixelsPerUnit * (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
        // At 100 pixels per unit a multiplier of 2 gives 0.5, so borders come out half as wide.
        AppendSlicedQuad(mesh, quad, *s, 100.0f / ppu, color, fillCenter);
      } else {
        AppendQuad(mesh, quad, uv, color);
      }
      break;
    case ImageType::Filled: {
      FillSettings fill;
      fill.method = fillMethod;
      fill.origin = fillOrigin;
      fill.clockwise = fillClockwise;
      fill.amount = fillAmount();
      AppendFilledQuad(mesh, quad, uv, fill, color);
      break;
    }
  }
  ctx.AddLocal(texture, mesh);
}

// ------------------------------------------------------------------ RawImage

void RawImage::Draw(DrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect quad = rt->rect();
  const Sprite* s = texture && texture->valid() ? texture.get() : nullptr;
  // uvRect is y up from the bottom; texture coordinates are y down from the top.
  UvRect uv{{uvRect.x, 1.0f - uvRect.y}, {uvRect.xMax(), 1.0f - uvRect.yMax()}};
  Mesh& mesh = ctx.BeginMesh();
  AppendQuad(mesh, quad, uv, color);
  ctx.AddLocal(s ? s->texture : TextureHandle{}, mesh);
}

// ------------------------------------------------------------------ Text

FontSpec Text::FontFor(int pixelSize) const {
  // The default face resolved once: looking it up searches the file system.
  static const std::string regular = TextRenderer::DefaultFontPath(false), boldFace = TextRenderer::DefaultFontPath(true);
  FontSpec f;
  f.path = font.empty() ? (bold ? boldFace : regular) : Paths::Asset(font);
  f.pixelSize = pixelSize;
  f.bold = bold;
  return f;
}

Vec2 Text::PreferredSize() {
  TextRenderer* tr = RenderContext::text();
  if (!tr || text.empty() || fontSize <= 0) return {0, 0};
  TextLayoutParams p;
  p.wrap = false;
  p.lineSpacing = lineSpacing;
  // Measured at one pixel per unit, so the pixel size of the layout is also the size in local
  // units.
  TextLayout l = tr->Layout(text, FontFor(fontSize), p);
  return {static_cast<float>(l.width), static_cast<float>(l.height)};
}

void Text::Draw(DrawContext& ctx) {
  TextRenderer* tr = RenderContext::text();
  RectTransform* rt = rectTransform();
  if (!tr || !rt || text.empty() || fontSize <= 0 || color.a <= 0) return;
  const Affine2& m = ctx.localToPixels();
  float sx = glm::length(m.xAxis), sy = glm::length(m.yAxis);  // pixels per local unit
  if (sx <= 0 || sy <= 0) return;
  // A font size of 40 at half a pixel per unit is laid out at 20 pixels, so glyphs are made at the
  // size shown rather than stretched.
  int pixelSize = static_cast<int>(std::lround(static_cast<float>(fontSize) * sy));
  if (pixelSize < 2) return;
  pixelSize = std::min(pixelSize, 1024);
  Rect r = rt->rect();
  // Alignment counts row by row from the top left: 5 gives column 2 and row 1, which is right and
  // middle.
  int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  // Colour is not in the key because the layout never receives it; whatever else comes to affect
  // Layout has to be added here, or stale lines are drawn. Changes too small to alter the
  // whole-pixel box reuse the layout.
  LayoutKey key{text, font, pixelSize, static_cast<int>(std::lround(r.width * sx)),
                static_cast<int>(std::lround(r.height * sy)), static_cast<int>(alignment), bold, wrap, lineSpacing};
  FontSpec face = FontFor(pixelSize);
  if (!haveLayout_ || !(key == cachedKey_)) {
    TextLayoutParams p;
    p.boxTopLeft = {0, 0};
    p.boxSize = {static_cast<float>(key.boxW), static_cast<float>(key.boxH)};
    p.wrap = wrap;
    p.alignH = col == 0 ? TextAlignH::Left : col == 1 ? TextAlignH::Center : TextAlignH::Right;
    p.alignV = row == 0 ? TextAlignV::Top : row == 1 ? TextAlignV::Middle : TextAlignV::Bottom;
    p.lineSpacing = lineSpacing;
    cachedLayout_ = tr->Layout(text, face, p);
    cachedKey_ = key;
    haveLayout_ = true;
  }
  // Local y points up and pixels count down, so an unflipped object has a negative yAxis.y.
  bool upright = m.AxisAligned() && m.xAxis.x > 0 && m.yAxis.y < 0;
  // The text is rendered opaque and its alpha goes into the vertices, so a fade asks Render for
  // the same image in every frame.
  Color vertex{1, 1, 1, color.a};
  for (const TextLine& line : cachedLayout_.lines) {
    if (line.text.empty()) continue;
    RenderedText rendered = tr->Render(line.text, face, color.WithAlpha(1));
    if (!rendered.texture) continue;
    // The line's top-left in the rect's local units (the layout box is the rect, in pixels).
    Vec2 localTL{r.x + line.topLeft.x / sx, r.yMax() - line.topLeft.y / sy};
    float w = static_cast<float>(rendered.width), h = static_cast<float>(rendered.height);
    Mesh& mesh = ctx.BeginMesh();
    if (upright) {
      // Whole pixels, one texel per pixel: the crisp case.
      Vec2 tl = m.Apply(localTL);
      // Only this corner is rounded; adding the rendered size to it keeps the quad exactly as many
      // pixels wide and high as the rendered line.
      tl = {std::round(tl.x), std::round(tl.y)};
      mesh.vertices = {{tl, vertex, {0, 0}}, {{tl.x + w, tl.y}, vertex, {1, 0}},
                       {{tl.x + w, tl.y + h}, vertex, {1, 1}}, {{tl.x, tl.y + h}, vertex, {0, 1}}};
    } else {
      // Pixel sizes go back to local units so that Apply can rotate them with the object; down is
      // negative in local y.
      Vec2 dx{w / sx, 0}, dy{0, -h / sy};
      mesh.vertices = {{m.Apply(localTL), vertex, {0, 0}}, {m.Apply(localTL + dx), vertex, {1, 0}},
                       {m.Apply(localTL + dx + dy), vertex, {1, 1}}, {m.Apply(localTL + dy), vertex, {0, 1}}};
    }
    // The corners run round the quad in both cases, so the two triangles share the diagonal from 0
    // to 2.
    mesh.indices = {0, 1, 2, 0, 2, 3};
    ctx.AddPixels(rendered.texture, mesh);
  }
}

// ------------------------------------------------------------------ RectMask2D

Rect RectMask2D::ClipRect() const { return WorldRectOf(gameObject()->rectTransform()); }

}  // namespace engine
