#pragma once
// What the scene renderer asks of components: a Drawable adds triangles to the frame when
// its object's turn in the shared draw order comes. Positions are handed over either in the
// object's local units (y up, mapped through its transform and the main camera) or already
// in screen pixels (y down, for text drawn at its on-screen size).
//
// The renderer applies, per object: the alpha of the panel groups above it (AlphaGroup), the
// clip rectangle of the masks above it (Clipper, see engine/scene/draw_order.h) and, for
// world renderers that ask for it, the sprite masks of the scene.
#include <cmath>
#include <optional>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

class SceneObject;
class Transform;
class DrawContext;
struct DrawBatchList;

class Drawable {
 public:
  virtual ~Drawable() = default;
  // Called once per drawn frame for an enabled component on an object active in the
  // hierarchy, in draw order (then in component order on the object).
  virtual void Draw(DrawContext& ctx) = 0;
};

// One alpha for a whole subtree (panel groups). Alphas of nested groups multiply, up to and
// including a group that ignores its parents.
class AlphaGroup {
 public:
  virtual ~AlphaGroup() = default;
  virtual float GroupAlpha() const = 0;
  virtual bool IgnoreParentGroups() const { return false; }
};

// How a world renderer meets the scene's sprite masks.
enum class MaskInteraction { None = 0, VisibleInsideMask = 1 };

// A 2D affine map p' = origin + p.x * xAxis + p.y * yAxis.
struct Affine2 {
  Vec2 origin{0, 0};
  Vec2 xAxis{1, 0};
  Vec2 yAxis{0, 1};
  Vec2 Apply(const Vec2& p) const { return origin + p.x * xAxis + p.y * yAxis; }
  // this ∘ inner: first inner, then this.
  Affine2 Then(const Affine2& inner) const {
    return {Apply(inner.origin), xAxis * inner.xAxis.x + yAxis * inner.xAxis.y,
            xAxis * inner.yAxis.x + yAxis * inner.yAxis.y};
  }
  // No rotation or shear: axis-aligned output.
  bool AxisAligned(float eps = 1e-4f) const {
    return std::abs(xAxis.y) <= eps * std::abs(xAxis.x) && std::abs(yAxis.x) <= eps * std::abs(yAxis.y);
  }
};

class DrawContext {
 public:
  // The object being drawn and its transform's map to screen pixels (y down).
  const SceneObject* object() const { return object_; }
  const Affine2& localToPixels() const { return localToPixels_; }
  const Affine2& worldToPixels() const { return worldToPixels_; }
  // World units per screen pixel of the main camera.
  float unitsPerPixel() const { return unitsPerPixel_; }
  // The product of the panel-group alphas over the object.
  float alpha() const { return alpha_; }

  // A scratch mesh, cleared, for the drawable to fill.
  Mesh& BeginMesh() {
    scratch_.Clear();
    return scratch_;
  }
  // Adds a mesh in the object's local units (or in world units). Vertex alphas are
  // multiplied by alpha(); with sprite_masked the scene's sprite masks clip it too.
  void AddLocal(TextureHandle texture, Mesh& mesh, bool sprite_masked = false);
  void AddWorld(TextureHandle texture, Mesh& mesh, bool sprite_masked = false);
  // Adds a mesh whose positions are already screen pixels.
  void AddPixels(TextureHandle texture, Mesh& mesh, bool sprite_masked = false);

 private:
  friend class SceneRenderer;
  void Emit(TextureHandle texture, Mesh& mesh, bool sprite_masked);

  const SceneObject* object_ = nullptr;
  Affine2 localToPixels_;
  Affine2 worldToPixels_;
  float unitsPerPixel_ = 1;
  float alpha_ = 1;
  std::optional<PixelRect> clip_;        // the masks above the object
  std::optional<PixelRect> maskedClip_;  // the same, intersected with the sprite masks
  Mesh scratch_;
  DrawBatchList* frame_ = nullptr;
};

}  // namespace engine
