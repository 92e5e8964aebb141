/*
 * Draws a scene object and its children into a temporary render target, reads the pixels back,
 * restores their straight colours and wraps them as a sprite on an ordinary texture. Each step
 * needs the result of the one before, and a failed step ends in an empty asset. The device's
 * current render target is shared with other drawing, so it is noted first and put back after each
 * switch.
 */
#include "game/menus/preview_snapshot.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/camera.h"
#include "engine/render/render_context.h"
#include "engine/render/render_device.h"
#include "engine/render/scene_renderer.h"

namespace scrivlet {

using namespace engine;

void Unpremultiply(std::vector<uint8_t>& rgba) {
  // Stopping at the last full group of four leaves an empty buffer or a cut-off last pixel
  // untouched.
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned a = rgba[i + 3];
    // Zero alpha would divide by zero, and full alpha would give the same colour back.
    if (a == 0 || a == 255) continue;
    for (size_t k = 0; k < 3; ++k)
      rgba[i + k] = static_cast<uint8_t>(std::min(255u, (rgba[i + k] * 255u + a / 2) / a));
  }
}

Asset<Sprite> SnapshotRect(const SceneObject* root, const std::string& label, float scale) {
  RenderDevice* device = RenderContext::device();
  Camera* camera = Camera::main();
  RectTransform* rect = root ? root->rectTransform() : nullptr;
  if (!device || !camera || !rect || camera->unitsPerPixel() <= 0) return {};
  const auto corners = rect->GetWorldCorners();
  // The corners may belong to a turned rectangle, so the smallest and largest of all four give the
  // upright box around it.
  const float x0 = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
  const float x1 = std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
  const float y0 = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  const float y1 = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  const Rect world{x0, y0, x1 - x0, y1 - y0};
  // A larger scale means fewer world units per pixel: 100 units at 0.5 units per pixel and scale 2
  // give 100 / 0.25 = 400 pixels.
  const float upp = camera->unitsPerPixel() / (scale > 0 ? scale : 1.0f);
  const int w = std::clamp(static_cast<int>(std::ceil(world.width / upp)), 1, 4096);
  const int h = std::clamp(static_cast<int>(std::ceil(world.height / upp)), 1, 4096);
  if (world.width <= 0 || world.height <= 0) return {};

  TextureHandle target = device->CreateRenderTarget(w, h);
  if (!target) return {};
  const TextureHandle previous = device->renderTarget();
  device->SetRenderTarget(target);
  device->Clear(Color(0, 0, 0, 0));
  device->SetRenderTarget(previous);
  PixelImage image;
  if (SceneRenderer::DrawSubtree(root, world, target)) {
    device->SetRenderTarget(target);
    image = device->ReadPixels();
    device->SetRenderTarget(previous);
  }
  // Kept as an ordinary texture, as the glyph pictures are: the software renderer has been
  // seen reading past the end of a render target drawn as a picture in later frames.
  device->DestroyTexture(target);
  // Width and height are at least 1 here, so a picture with no pixels is turned away too.
  if (image.width != w || image.height != h) return {};
  Unpremultiply(image.rgba);
  TextureHandle texture = device->CreateTexture(w, h, image.rgba);
  if (!texture) return {};
  return Asset<Sprite>(MakeOwningSprite(texture, w, h), "snapshot:" + label);
}

}  // namespace scrivlet
