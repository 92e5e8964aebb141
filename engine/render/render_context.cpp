/*
 * Holds the one device and text renderer that components draw with, and loads sprites through
 * them. Each attach of a different device raises a generation number. Sprites remember the number
 * they were made under, and their deleters compare it before giving a texture back, so a sprite
 * may outlive its device.
 */
#include "engine/render/render_context.h"

#include <filesystem>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/render/render_device.h"
#include "engine/render/text.h"

namespace engine {
namespace {
struct ContextState {
  RenderDevice* device = nullptr;
  std::unique_ptr<TextRenderer> text;
  unsigned generation = 0;
};
ContextState& C() {
  static ContextState c;
  return c;
}

// Succeeds only on exactly n comma-separated numbers, each read to its end: "10px" fails because
// stof stops after 2 of 4 characters. Values read before a failure stay in out, so callers must
// drop them.
bool ParseFloats(const std::string& s, float* out, int n) {
  std::stringstream in(s);
  std::string item;
  int i = 0;
  while (std::getline(in, item, ',')) {
    if (i >= n) return false;
    try {
      size_t used = 0;
      out[i] = std::stof(item, &used);
      if (used != item.size()) return false;
    } catch (...) {
      return false;
    }
    ++i;
  }
  return i == n;
}
}  // namespace

void RenderContext::Attach(RenderDevice* device) {
  if (C().device == device) return;
  // Must run while the old device is still set, and before the new text renderer is made.
  Detach();
  C().device = device;
  ++C().generation;
  if (device) C().text = std::make_unique<TextRenderer>(*device);
}

void RenderContext::Detach() {
  // The text renderer was built on the device, so it goes first.
  C().text.reset();
  C().device = nullptr;
}

RenderDevice* RenderContext::device() { return C().device; }
TextRenderer* RenderContext::text() { return C().text.get(); }
unsigned RenderContext::generation() { return C().generation; }

std::shared_ptr<Sprite> MakeOwningSprite(TextureHandle texture, int width, int height) {
  const unsigned generation = RenderContext::generation();
  return std::shared_ptr<Sprite>(new Sprite(Sprite::Whole(texture, width, height)), [generation](Sprite* s) {
    // After a detach or a change of device the handle is no longer valid, so only the Sprite
    // object is deleted.
    if (RenderDevice* d = RenderContext::device(); d && RenderContext::generation() == generation)
      d->DestroyTexture(s->texture);
    delete s;
  });
}

std::shared_ptr<Sprite> LoadSpriteAsset(const std::string& authored) {
  std::string path = authored, settings;
  if (size_t hash = authored.find('#'); hash != std::string::npos) {
    path = authored.substr(0, hash);
    settings = authored.substr(hash + 1);
  }
  float ppu = 100;
  float border[4] = {0, 0, 0, 0};
  std::stringstream in(settings);
  std::string item;
  while (std::getline(in, item, '&')) {
    if (item.empty()) continue;
    size_t eq = item.find('=');
    std::string key = item.substr(0, eq), value = eq == std::string::npos ? "" : item.substr(eq + 1);
    bool ok = false;
    if (key == "border") ok = ParseFloats(value, border, 4) && border[0] >= 0 && border[1] >= 0 && border[2] >= 0 && border[3] >= 0;
    else if (key == "ppu") ok = ParseFloats(value, &ppu, 1) && ppu > 0;
    // Also reached by an unknown key or an item without '=', as ok is still false; one bad setting
    // rejects the whole sprite, before the device or file is looked at.
    if (!ok) {
      Log::Error("sprite \"" + authored + "\": can't read the setting \"" + item +
                 "\" (expected border=L,B,R,T or ppu=N)");
      return nullptr;
    }
  }
  RenderDevice* device = RenderContext::device();
  if (!device) {
    Log::Error("sprite \"" + authored + "\": no screen is open to load it on");
    return nullptr;
  }
  std::string file = Paths::Asset(path);
  std::error_code ec;
  // With ec passed, a file system error counts as "no such image" instead of throwing.
  if (path.empty() || !std::filesystem::is_regular_file(file, ec)) {
    Log::Error("sprite \"" + authored + "\": no such image " + file);
    return nullptr;
  }
  // The sprite holds one reference to the file's texture, given back when the last user
  // of the sprite lets go, so leaving a screen frees the pictures only it showed. A device
  // attached since then no longer has the texture.
  unsigned generation = RenderContext::generation();
  auto release = [generation](Sprite* s) {
    if (RenderDevice* d = RenderContext::device(); d && RenderContext::generation() == generation)
      d->ReleaseTexture(s->texture);
    delete s;
  };
  std::shared_ptr<Sprite> sprite(new Sprite(device->LoadSprite(file, ppu)), release);
  // Same order as authored: left, bottom, right, top, so "border=1,2,3,4" puts 2 at the bottom.
  sprite->border = {border[0], border[1], border[2], border[3]};
  return sprite;
}

}  // namespace engine
