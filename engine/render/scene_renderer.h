#pragma once
// Draws the live scenes each frame: the shared draw order (engine/scene/draw_order.h), each
// object's Drawable components in turn, mapped through its transform and the main camera to
// screen pixels, with the alpha of the panel groups above it and the clip of the masks above
// it. Consecutive draws with the same texture and clip go out as one call.
//
// Only what changed is drawn. The frame's batch list is built every frame, with one record
// per mesh (engine/render/damage.h); compared with the last presented frame's it gives the
// damaged rectangles, and only those are cleared and redrawn, clipped to them, with the
// meshes that reach them. A still screen touches the device not at all. The screen keeps
// the rest of the picture: the software renderer's surface does so by itself; with an
// accelerated renderer, whose back buffer is lost at each present, the frame is kept in a
// target texture that is copied to the screen. Forced frames (resize, screenshot, scene
// load) are drawn whole.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

class SceneObject;

struct RenderFrameStats {
  int batches = 0;   // draw calls issued (or that would have been)
  int vertices = 0;
  int triangles = 0;
  bool drawn = false;  // false: the frame was unchanged and skipped
  uint64_t hash = 0;
  long damagedPixels = 0;  // repainted (the whole screen on a full redraw)
};

class SceneRenderer {
 public:
  // Fits the root canvases to the main camera (also done at the start of DrawFrame).
  static void UpdateCanvases();
  // Builds the frame and draws what changed since the last drawn frame (everything when
  // force). True when it drew.
  static bool DrawFrame(bool force);
  static const RenderFrameStats& lastFrame();
  // Forgets the last drawn frame, so the next one draws.
  static void Invalidate();
  // Draws the active subtree of `root` (in the shared draw order, with the alpha of the
  // panel groups inside the subtree, none above it, and no masks) into `target`, a render
  // target texture, mapping the world rectangle `world` onto the whole of it. Whatever the
  // target held is kept (a new target starts transparent). False when there is no device
  // or `target` is not a render target. For pictures drawn once and shown many times.
  static bool DrawSubtree(const SceneObject* root, const Rect& world, TextureHandle target);
};

// Registers the render components (Graphic, Image, RawImage, Text, RectMask2D, Canvas,
// Renderer, SpriteRenderer, SpriteMask, LineRenderer, ParticleRenderer) and the
// sprite loader. Call after the
// scene layer's own registrations (Transform, SortingOverride).
void RegisterRenderComponents();

}  // namespace engine
