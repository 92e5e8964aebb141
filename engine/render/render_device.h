#pragma once
// The render backend: SDL2's renderer, hardware-accelerated in a window or the software
// renderer on an off-screen surface when headless. It owns every texture (PNG files through
// a cache by path, RGBA buffers, render targets) and draws indexed triangle lists with
// alpha blending. Positions handed to it are in pixels of the current target, y down.
//
// Nothing here knows about scene objects: components build meshes (mesh.h, fill_geometry.h,
// line_mesh.h, sprite.h) and call DrawGeometry.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

// Pixels read back from a target: RGBA, 4 bytes each, rows top to bottom.
struct PixelImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool empty() const { return width <= 0 || height <= 0; }
  // Out-of-range coordinates read as transparent black.
  Rgba8 At(int x, int y) const;
};

class RenderDevice {
 public:
  // A renderer for a desktop window: accelerated with vsync, falling back to the software
  // renderer when no accelerated one opens. Returns null (with a log line) when neither does.
  static std::unique_ptr<RenderDevice> CreateForWindow(SDL_Window* window, bool vsync = true);
  // The headless renderer: software, drawing into an off-screen surface of that size.
  static std::unique_ptr<RenderDevice> CreateOffscreen(int width, int height);
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  bool headless() const { return surface_ != nullptr; }
  // Size in pixels of the screen (window drawable or off-screen surface).
  TextureSize outputSize() const;

  // --- textures ---------------------------------------------------------------------------
  // A PNG (or any format SDL2_image reads), cached by path. A file that cannot be loaded
  // logs one error and yields the placeholder, for this and every later request.
  TextureHandle LoadTexture(const std::string& path);
  // A texture from RGBA pixels (4 bytes each, rows top to bottom). Invalid size or a short
  // buffer logs an error and yields the placeholder.
  TextureHandle CreateTexture(int width, int height, std::span<const uint8_t> rgba);
  // A texture that can be drawn into (SetRenderTarget) and then drawn like any other; starts
  // transparent.
  TextureHandle CreateRenderTarget(int width, int height);
  // Frees a texture made by CreateTexture / CreateRenderTarget / the text renderer. Cached
  // files, the white texture and the placeholder are kept.
  void DestroyTexture(TextureHandle texture);
  bool IsValid(TextureHandle texture) const;
  TextureSize SizeOf(TextureHandle texture) const;  // 0 x 0 when invalid
  // A sprite covering a whole texture.
  Sprite WholeSprite(TextureHandle texture, float pixelsPerUnit = 100) const;
  // Loads a texture and wraps it as a whole-texture sprite.
  Sprite LoadSprite(const std::string& path, float pixelsPerUnit = 100);

  TextureHandle WhiteTexture() const { return white_; }
  TextureHandle PlaceholderTexture() const { return placeholder_; }
  int TextureCount() const { return static_cast<int>(textures_.size()); }

  // --- targets ----------------------------------------------------------------------------
  // Draws go into `target` (a render target texture) until set back to the screen with an
  // invalid handle. Returns false (and keeps the screen) when target is not a render target.
  bool SetRenderTarget(TextureHandle target);
  TextureHandle renderTarget() const { return target_; }

  // --- drawing ----------------------------------------------------------------------------
  void Clear(const Color& color);
  // Draws indexed triangles with alpha blending; vertex colours multiply the texture.
  // An invalid handle (or the white texture) draws plain vertex colours. Indices out of range
  // drop the whole call with an error. clip limits drawing to a pixel rectangle.
  void DrawGeometry(TextureHandle texture, std::span<const Vertex> vertices, std::span<const int> indices,
                    const std::optional<PixelRect>& clip = std::nullopt);
  void DrawMesh(TextureHandle texture, const Mesh& mesh, const std::optional<PixelRect>& clip = std::nullopt) {
    DrawGeometry(texture, mesh.vertices, mesh.indices, clip);
  }
  // Shows the frame (a window) or does nothing (off-screen).
  void Present();

  // Reads the current target's pixels (in a window: call before Present).
  PixelImage ReadPixels() const;
  // Writes the current target as a PNG; false with a log line on failure.
  bool SaveScreenshot(const std::string& path) const;
  static bool SavePng(const PixelImage& image, const std::string& path);

  // For the text renderer: wraps a surface as a texture (the surface stays the caller's).
  TextureHandle CreateTextureFromSurface(SDL_Surface* surface);
  SDL_Renderer* sdlRenderer() const { return renderer_; }

  // Draw calls since the last Present (for benchmarks and the still-screen check).
  int drawCallsThisFrame() const { return drawCalls_; }

 private:
  RenderDevice() = default;
  bool Init();
  TextureHandle Adopt(SDL_Texture* texture, int width, int height, bool target, bool keep);
  SDL_Texture* Lookup(TextureHandle texture) const;
  // Draws a lone upright textured quad as a texture copy; false when it is not one.
  bool CopyUprightQuad(SDL_Texture* texture, std::span<const Vertex> vertices);

  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool target = false;
    bool keep = false;  // owned by a cache; DestroyTexture leaves it
  };

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the off-screen screen when headless
  std::unordered_map<uint32_t, Entry> textures_;
  std::unordered_map<std::string, TextureHandle> byPath_;
  uint32_t nextId_ = 1;
  TextureHandle white_, placeholder_, target_;
  std::optional<PixelRect> clip_;
  int drawCalls_ = 0;
  struct SdlVertexBuffer;
  std::unique_ptr<SdlVertexBuffer> scratch_;
};

}  // namespace engine
