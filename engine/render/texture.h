#pragma once
// A handle to a texture owned by a RenderDevice. Ids are never reused, so a handle to a
// destroyed texture stays invalid (it draws nothing) instead of pointing at another texture.
#include <cstdint>

namespace engine {

struct TextureHandle {
  uint32_t id = 0;  // 0 = no texture (geometry is drawn in its vertex colours)
  bool valid() const { return id != 0; }
  explicit operator bool() const { return valid(); }
  bool operator==(const TextureHandle&) const = default;
};

// A rectangle in pixels, y down from the top-left (texture and screen space).
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

struct TextureSize {
  int width = 0, height = 0;
  bool operator==(const TextureSize&) const = default;
};

}  // namespace engine
