#pragma once
// The root of a UI: maps its reference resolution onto the main camera's view, so UI and
// world objects share one world space, one draw list and one set of colliders.
//
// Each frame a root canvas (one with no canvas above it) is centred on the camera (z = 0),
// its rect sized to the screen in canvas units (screen pixels / scaleFactor) and its scale
// set to world units per canvas unit (camera units per pixel * scaleFactor). The scale
// factor follows the screen size like a "scale with screen size" scaler: the logarithmic
// blend of the width ratio and the height ratio by matchWidthOrHeight (0 = match the width,
// 1 = match the height). The default matches the height, as the camera does (its view is a
// fixed height): UI and world objects then keep their sizes relative to each other on every
// aspect ratio. With `expand` the factor is the smaller of the two ratios instead, so the
// whole reference resolution always fits on screen (pair it with the camera's minAspect, so
// the world view widens with it and the extra room shows as bars of background). A canvas
// under another canvas only sets the sorting order.
#include "engine/scene/draw_order.h"
#include "engine/scene/fields.h"

namespace engine {

class Camera;

class Canvas : public SortingOverride {
 public:
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 1.0f;
  bool expand = false;

  template <class V>
  void Fields(V& v) {
    SortingOverride::Fields(v);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("expand", expand);
  }

  // Screen pixels per canvas unit for a screen of that size.
  static float ScaleFactorFor(Vec2 screenPixels, Vec2 referenceResolution, float matchWidthOrHeight);
  // For the current screen.
  float scaleFactor() const;
  // True when no canvas is above this one.
  bool isRootCanvas() const;
  // The root canvas above (or on) `o`, null when it is not under a canvas.
  static Canvas* RootOf(const SceneObject* o);

  // Places this canvas over `camera`'s view (no-op for nested canvases or without a rect
  // transform). Leaves the transform untouched when nothing changed.
  void FitToCamera(const Camera& camera);
  // Fits every root canvas of the live scenes to `camera` (the main camera when null).
  static void UpdateAll(const Camera* camera = nullptr);
};

}  // namespace engine
