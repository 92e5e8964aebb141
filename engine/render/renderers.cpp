/*
 * Builds the geometry of sprites and lines, and the world rectangle of sprite masks. Sprites and
 * lines fill a mesh in their own units and hand it to the DrawContext, which moves it to pixels
 * and batches it. A line keeps its tessellated mesh between draws and compares its inputs with
 * those it was built from, so direct writes to its public fields are noticed without any
 * notification.
 */
#include "engine/render/renderers.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/line_mesh.h"
#include "engine/render/fill_geometry.h"
#include "engine/scene/scene_object.h"

namespace engine {

// ------------------------------------------------------------------ SpriteRenderer

Rect SpriteRenderer::LocalBounds() const {
  if (!sprite) return {};
  Vec2 size = sprite->size();
  // The pivot is a fraction of the size and lands on the local origin: a 2 x 1 sprite with pivot
  // (0.5, 0) spans x -1 to 1 and y 0 to 1.
  return {-sprite->pivot.x * size.x, -sprite->pivot.y * size.y, size.x, size.y};
}

void SpriteRenderer::Draw(DrawContext& ctx) {
  if (!sprite || !sprite->valid()) return;
  UvRect uv = sprite->uv();
  // Swapping the coordinates mirrors the picture within its quad; the quad must move as well when
  // the pivot is off centre. With x from -0.5 to 1.5, flipX gives -1.5 to 0.5.
  if (flipX) std::swap(uv.bottomLeft.x, uv.topRight.x);
  if (flipY) std::swap(uv.bottomLeft.y, uv.topRight.y);
  Rect quad = LocalBounds();
  if (flipX) quad.x = -quad.xMax();  // mirrored about the pivot
  if (flipY) quad.y = -quad.yMax();
  Mesh& mesh = ctx.BeginMesh();
  AppendQuad(mesh, quad, uv, color);
  ctx.AddLocal(sprite->texture, mesh, masked());
}

// ------------------------------------------------------------------ SpriteMask

Rect SpriteMask::WorldRect() const {
  Rect local{-0.5f, -0.5f, 1, 1};
  if (sprite) {
    Vec2 size = sprite->size();
    local = {-sprite->pivot.x * size.x, -sprite->pivot.y * size.y, size.x, size.y};
  }
  const Transform* t = transform();
  Vec3 c[4] = {t->TransformPoint({local.x, local.y, 0}), t->TransformPoint({local.xMax(), local.y, 0}),
               t->TransformPoint({local.x, local.yMax(), 0}), t->TransformPoint({local.xMax(), local.yMax(), 0})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // A rotated object turns the rectangle, so the result is the upright box around all four
  // corners.
  for (const Vec3& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// ------------------------------------------------------------------ LineRenderer

namespace {
bool SameGradient(const Gradient& a, const Gradient& b) {
  if (a.colorKeys.size() != b.colorKeys.size() || a.alphaKeys.size() != b.alphaKeys.size()) return false;
  for (size_t i = 0; i < a.colorKeys.size(); ++i)
    if (!(a.colorKeys[i].color == b.colorKeys[i].color) || a.colorKeys[i].time != b.colorKeys[i].time) return false;
  for (size_t i = 0; i < a.alphaKeys.size(); ++i)
    if (a.alphaKeys[i].alpha != b.alphaKeys[i].alpha || a.alphaKeys[i].time != b.alphaKeys[i].time) return false;
  return true;
}
}  // namespace

void LineRenderer::SetPositionCount(int count) {
  count = std::max(count, 0);
  Vec3 fill = positions.empty() ? Vec3(0, 0, 0) : positions.back();
  positions.resize(static_cast<size_t>(count), fill);
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {0, 0, 0};
  return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
  if (index < 0 || index >= positionCount()) {
    Log::Warning("line renderer on " + name() + ": position " + std::to_string(index) + " out of range (count " +
                 std::to_string(positionCount()) + ")");
    return;
  }
  positions[static_cast<size_t>(index)] = p;
}

void LineRenderer::SetPositions(std::span<const Vec3> points) { positions.assign(points.begin(), points.end()); }

void LineRenderer::Draw(DrawContext& ctx) {
  if (positions.empty() || width * widthMultiplier <= 0) return;
  // One pixel in the points' units sets the fringe and the tessellation.
  float upp = ctx.unitsPerPixel();
  if (!useWorldSpace) {
    // The y axis length is pixels per local unit, so 50 gives 0.02 units per pixel. A zero scale
    // keeps the world value instead of dividing by zero.
    float s = glm::length(ctx.localToPixels().yAxis);
    upp = s > 0 ? 1.0f / s : upp;
  }
  float w = width * widthMultiplier;
  // builtWidth_ starts at -1 while w is positive here, so the first draw builds. `color` is not
  // compared because it tints the copy below.
  bool stale = builtPositions_ != positions || builtWidth_ != w || !SameGradient(builtGradient_, colorGradient) ||
               std::abs(builtUnitsPerPixel_ - upp) > 1e-6f * upp;
  if (stale) {
    points_.clear();
    for (const Vec3& p : positions) points_.push_back({p.x, p.y});
    LineStyle style;
    style.width = w;
    style.widthMultiplier = 1;
    style.gradient = colorGradient;
    style.unitsPerPixel = upp;
    mesh_.Clear();
    AppendLineMesh(mesh_, points_, style);
    builtPositions_ = positions;
    builtWidth_ = w;
    builtGradient_ = colorGradient;
    builtUnitsPerPixel_ = upp;
  }
  Mesh& mesh = ctx.BeginMesh();
  // Copied because the context transforms and fades the mesh in place; the cached one must stay in
  // the points' units.
  mesh.vertices = mesh_.vertices;
  mesh.indices = mesh_.indices;
  if (!(color == Color::White())) TintMesh(mesh, color);
  if (useWorldSpace) ctx.AddWorld({}, mesh, masked());
  else ctx.AddLocal({}, mesh, masked());
}

}  // namespace engine
