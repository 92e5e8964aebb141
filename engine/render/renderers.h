#pragma once
// World renderers: sprites and lines drawn at their object's transform (not laid out in a
// rect). Each carries its own sorting order, which overrides the inherited one only once it
// is set (SetSortingOrder, or a non-zero authored value), and may be clipped by the scene's
// sprite masks.
#include <span>
#include <vector>

#include "engine/render/drawable.h"
#include "engine/render/sprite.h"
#include "engine/scene/draw_order.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/fields.h"
#include "engine/scene/interfaces.h"

namespace engine {

SCRIVLET_ENUM(MaskInteraction, {"None", 0}, {"VisibleInsideMask", 1})

class Renderer : public SortingOverride, public Drawable {
 public:
  Renderer() { overrideSorting = false; }
  MaskInteraction maskInteraction = MaskInteraction::None;

  template <class V>
  void Fields(V& v) {
    SortingOverride::Fields(v);
    v("maskInteraction", maskInteraction);
  }
  void Awake() override {
    if (sortingOrder != 0) overrideSorting = true;
  }
  void SetSortingOrder(int order) {
    if (sortingOrder == order && overrideSorting) return;
    sortingOrder = order;
    overrideSorting = true;
    SceneChanges::MarkStructure();  // the draw order is kept until told
  }
  void SetMaskInteraction(MaskInteraction m) { maskInteraction = m; }
  bool masked() const { return maskInteraction == MaskInteraction::VisibleInsideMask; }
  void Draw(DrawContext&) override {}
};

// A sprite at the object's transform: its size is the sprite's (pixels / pixels per unit),
// placed by the sprite's pivot.
class SpriteRenderer : public Renderer, public Tintable {
 public:
  Asset<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("sprite", sprite);
    v("color", color);
    v("flipX", flipX);
    v("flipY", flipY);
  }
  Color tint() const override { return color; }
  void SetTint(const Color& c) override { color = c; }
  // The sprite's rectangle in local units.
  Rect LocalBounds() const;
  void Draw(DrawContext& ctx) override;
};

// A rectangular mask for world renderers whose maskInteraction is VisibleInsideMask: they
// show only inside the masks of the scene (with several masks, inside their common bounds).
// The mask's area is its sprite's rectangle at the object's transform, or the unit square
// around the object's position (scale it to size) without a sprite.
class SpriteMask : public Component {
 public:
  Asset<Sprite> sprite;
  template <class V>
  void Fields(V& v) {
    v("sprite", sprite);
  }
  Rect WorldRect() const;
};

// A thick polyline with round joins and caps: explicit points, a width (width *
// widthMultiplier, in the points' units) and a colour gradient along its length, tinted by
// `color`. The triangles are rebuilt only when the points or the style change.
class LineRenderer : public Renderer, public Tintable {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  float width = 1.0f;
  float widthMultiplier = 1.0f;
  Gradient colorGradient;
  Color color = Color::White();

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("positions", positions);
    v("useWorldSpace", useWorldSpace);
    v("width", width);
    v("widthMultiplier", widthMultiplier);
    v("colorGradient", colorGradient);
    v("color", color);
  }

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Grows with copies of the last point (or the origin), or drops points from the end.
  void SetPositionCount(int count);
  Vec3 GetPosition(int index) const;  // the origin when out of range
  void SetPosition(int index, const Vec3& p);  // ignored (logged) when out of range
  void SetPositions(std::span<const Vec3> points);
  const std::vector<Vec3>& GetPositions() const { return positions; }
  void SetWidthMultiplier(float w) { widthMultiplier = w; }
  void SetColorGradient(const Gradient& g) { colorGradient = g; }

  Color tint() const override { return color; }
  void SetTint(const Color& c) override { color = c; }
  void Draw(DrawContext& ctx) override;

 private:
  // The cached triangles and what they were built from.
  Mesh mesh_;
  std::vector<Vec3> builtPositions_;
  float builtWidth_ = -1, builtUnitsPerPixel_ = -1;
  Gradient builtGradient_;
  std::vector<Vec2> points_;
};

}  // namespace engine
