#pragma once
// UI graphics: things drawn inside a rect transform under a canvas, which the pointer can
// hit. Sizes are in the rect's local units (canvas units under a scaled canvas).
#include <string>

#include "engine/render/drawable.h"
#include "engine/render/fill_geometry.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"
#include "engine/scene/fields.h"
#include "engine/scene/interfaces.h"
#include "engine/scene/scene_object.h"

namespace engine {

SCRIVLET_ENUM(FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4})

// The base of the UI graphics: a colour and whether the pointer can hit it. The hit area is
// the rect, as far as the masks above it let it show.
class Graphic : public Component, public Tintable, public RaycastTarget, public Drawable {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  template <class V>
  void Fields(V& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
  }

  RectTransform* rectTransform() const;

  Color tint() const override { return color; }
  void SetTint(const Color& c) override { color = c; }
  void SetColor(const Color& c) { color = c; }
  void SetAlpha(float a) { color.a = a; }

  bool IsRaycastTarget() const override { return raycastTarget && isActiveAndEnabled(); }
  // `world` inside the rect (rotation and scale included) and inside every mask above.
  bool RaycastHit(const Vec2& world) const override;

  void Draw(DrawContext&) override {}
};

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
SCRIVLET_ENUM(ImageType, {"Simple", 0}, {"Sliced", 1}, {"Filled", 2})

// A sprite (or a plain colour without one) stretched over the rect; sliced keeps the
// sprite's border unstretched; filled shows the part a fill amount uncovers, cut from the
// quad (see fill_geometry.h for the origins and the sweep direction).
class Image : public Graphic {
 public:
  Asset<Sprite> sprite;
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;  // simple and filled: fit the sprite's aspect inside the rect
  // Simple images: fill the whole rect keeping the sprite's aspect, cutting off what
  // overflows (around the pivot) — for backgrounds on screens of any shape.
  bool coverRect = false;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool fillCenter = true;              // sliced: draw the middle cell
  float pixelsPerUnitMultiplier = 1;   // sliced: larger values draw the border thinner

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("sprite", sprite);
    v("imageType", type);  // "type" names the component in authored data
    v("preserveAspect", preserveAspect);
    v("coverRect", coverRect);
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillClockwise", fillClockwise);
    v("fillAmount", fillAmount_);
    v("fillCenter", fillCenter);
    v("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
  }

  // Always within 0..1 (a stored value outside it, e.g. authored, reads clamped).
  float fillAmount() const;
  void SetFillAmount(float amount);
  void SetSprite(Asset<Sprite> s) { sprite = std::move(s); }
  // Sizes the rect to the sprite's pixel size (one canvas unit per sprite pixel at 100 ppu).
  void SetNativeSize();
  // The quad drawn, in the rect's local units (the rect, or the sprite's aspect fitted in it
  // around the pivot when preserveAspect is on).
  Rect DrawnRect() const;

  void Draw(DrawContext& ctx) override;

 private:
  float fillAmount_ = 1.0f;
};

// A texture shown whole (or a part of it by uvRect), without sprite settings.
class RawImage : public Graphic {
 public:
  Asset<Sprite> texture;
  Rect uvRect{0, 0, 1, 1};  // normalised, y up from the texture's bottom-left

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("texture", texture);
    v("uvRect", uvRect);
  }
  void Draw(DrawContext& ctx) override;
};

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
SCRIVLET_ENUM(TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
              {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8})

// Text laid out in the rect. fontSize is in the rect's local units; the glyphs are rendered
// at the size they have on screen, so they stay crisp at any canvas scale.
class Text : public Graphic, public TextSink {
 public:
  Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }
  std::string text;
  int fontSize = 36;
  bool bold = false;
  std::string font;  // a .ttf under assets/; empty = Andika
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // wrap at word boundaries to the rect's width
  float lineSpacing = 1.0f;

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("text", text);
    v("fontSize", fontSize);
    v("bold", bold);
    v("font", font);
    v("alignment", alignment);
    v("wrap", wrap);
    v("lineSpacing", lineSpacing);
  }

  void SetText(std::string t) { text = std::move(t); }
  void SetDisplayedText(const std::string& utf8) override { text = utf8; }
  // The size the text needs unwrapped, in local units (0, 0 without a font).
  Vec2 PreferredSize();

  void Draw(DrawContext& ctx) override;

 private:
  FontSpec FontFor(int pixelSize) const;
  struct LayoutKey {
    std::string text, font;
    int pixelSize = 0, boxW = 0, boxH = 0, alignment = 0;
    bool bold = false, wrap = false;
    float lineSpacing = 0;
    bool operator==(const LayoutKey&) const = default;
  };
  LayoutKey cachedKey_;
  TextLayout cachedLayout_;
  bool haveLayout_ = false;
};

// Clips everything under its object to its rect (a rectangular UI mask).
class RectMask2D : public Component, public Clipper {
 public:
  bool ClipActive() const override { return isActiveAndEnabled(); }
  Rect ClipRect() const override;
};

// The world rect a rect transform covers (axis-aligned bounds of its corners).
Rect WorldRectOf(const RectTransform* rt);

}  // namespace engine
