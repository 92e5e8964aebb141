#pragma once
// The render backend as components reach it: the device and the text renderer of the
// running engine. The platform layer attaches them when the screen opens and detaches them
// before it closes; without them components draw nothing and sprites don't load.
//
// Sprites are authored as a path under assets/, optionally followed by settings after '#':
//   "images/ui/panel.png"
//   "images/ui/panel.png#border=40,40,40,40"        9-slice border in pixels: left, bottom, right, top
//   "images/ui/star.png#ppu=200"                     pixels per unit (default 100)
//   "images/ui/panel.png#border=24,24,24,24&ppu=50"  both
// A missing file or a malformed setting logs an error; the sprite field stays empty.
#include <memory>
#include <string>

#include "engine/render/sprite.h"

namespace engine {

class RenderDevice;
class TextRenderer;

class RenderContext {
 public:
  // Makes `device` the one components draw with and opens a text renderer on it. Attaching
  // another device detaches the previous one first.
  static void Attach(RenderDevice* device);
  // Closes the text renderer (its textures are freed) and forgets the device. Call before
  // the device is destroyed.
  static void Detach();
  static RenderDevice* device();
  static TextRenderer* text();
  // Changes on every Attach: textures made on an earlier device must be made again.
  static unsigned generation();
};

// A sprite over the whole of a texture made by code (painted, rendered into): the texture
// is destroyed with the last user of the sprite, unless the device has been replaced since.
std::shared_ptr<Sprite> MakeOwningSprite(TextureHandle texture, int width, int height);

// Parses "path#key=value&key=value" and loads the sprite through the attached device; null
// (logged) on failure. Registered as AssetLoader<Sprite>::load by RegisterRenderComponents.
std::shared_ptr<Sprite> LoadSpriteAsset(const std::string& authored);

}  // namespace engine
