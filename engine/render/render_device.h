#pragma once
// The render backend: SDL2's renderer, hardware-accelerated in a window or the software
// renderer on an off-screen surface when headless. It owns every texture (PNG files through
// a cache by path, RGBA buffers, render targets) and draws indexed triangle lists with
// alpha blending. Positions handed to it are in pixels of the current target, y down.
//
// Nothing here knows about scene objects: components build meshes (mesh.h, fill_geometry.h,
// line_mesh.h, sprite.h) and call DrawGeometry.
#include <cstdint>
#include <functional>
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
  // Every call takes one reference to the file's texture; ReleaseTexture gives it back,
  // and the texture is freed with its last reference (a later load reads the file again).
  TextureHandle LoadTexture(const std::string& path);
  void ReleaseTexture(TextureHandle texture);
  // A texture from RGBA pixels (4 bytes each, rows top to bottom). Invalid size or a short
  // buffer logs an error and yields the placeholder.
  TextureHandle CreateTexture(int width, int height, std::span<const uint8_t> rgba);
  // A texture of that size whose pixels `paint` makes (RGBA, as CreateTexture takes them)
  // when it is first drawn, so a picture built ahead (a template's) costs nothing until it
  // is shown. `paint` may draw into a render target of its own; pixels of another size
  // log an error and draw the placeholder.
  TextureHandle CreateTextureOnFirstDraw(int width, int height, std::function<PixelImage()> paint);
  // A texture that can be drawn into (SetRenderTarget) and then drawn like any other; starts
  // transparent.
  TextureHandle CreateRenderTarget(int width, int height);
  // Frees a texture made by CreateTexture / CreateRenderTarget / the text renderer. Cached
  // files, the white texture and the placeholder are kept.
  void DestroyTexture(TextureHandle texture);
  bool IsValid(TextureHandle texture) const;
  // Changes whenever the texture is drawn into as a render target, so whoever compares
  // frames can tell that a texture's pixels changed under the same handle.
  uint32_t ContentVersion(TextureHandle texture) const;
  TextureSize SizeOf(TextureHandle texture) const;  // 0 x 0 when invalid
  // The size its pixels are kept at: SizeOf, or smaller for a file's picture decoded at
  // the size it is drawn at; 0 x 0 for one not decoded yet (or invalid).
  TextureSize StoredSizeOf(TextureHandle texture) const;
  // A sprite covering a whole texture.
  Sprite WholeSprite(TextureHandle texture, float pixelsPerUnit = 100) const;
  // Loads a texture and wraps it as a whole-texture sprite.
  Sprite LoadSprite(const std::string& path, float pixelsPerUnit = 100);

  TextureHandle WhiteTexture() const { return white_; }
  TextureHandle PlaceholderTexture() const { return placeholder_; }
  int TextureCount() const { return static_cast<int>(textures_.size()); }
  // Bytes held by the software renderer's scaled copies (see Stretched).
  size_t StretchCacheBytes() const { return stretchBytes_; }

  // --- targets ----------------------------------------------------------------------------
  // Draws go into `target` (a render target texture) until set back to the screen with an
  // invalid handle. Returns false (and keeps the screen) when target is not a render target.
  bool SetRenderTarget(TextureHandle target);
  TextureHandle renderTarget() const { return target_; }

  // True when the screen keeps its pixels from one presented frame to the next (the
  // software renderer's surface does; an accelerated back buffer does not), so a frame can
  // be drawn by repainting only what changed.
  bool preservesFrame() const { return preserves_; }

  // --- drawing ----------------------------------------------------------------------------
  void Clear(const Color& color);
  // Sets every pixel of rect to color (no blending).
  void FillRect(const PixelRect& rect, const Color& color);
  // Copies a whole texture onto the current target at (0, 0), its size, replacing pixels.
  void CopyOpaque(TextureHandle texture);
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
  struct Entry;
  bool Init();
  TextureHandle Adopt(SDL_Texture* texture, int width, int height, bool target, bool keep);
  SDL_Texture* Lookup(TextureHandle texture) const;
  // An ARGB8888 copy of RGBA pixels; null (logged) when SDL can't make it.
  SDL_Texture* MakeStaticTexture(int width, int height, std::span<const uint8_t> rgba);
  // The texture to draw a painted texture with, painted as needed; for a file's picture,
  // decoded as needed: at `drawnWhole` (the
  // size a call draws the whole picture at, unflipped or flipped) when it is smaller
  // than the picture and nothing else was asked of it yet, else at full size. The
  // placeholder's texture when the file can't be decoded.
  SDL_Texture* PixelsFor(Entry& entry, const std::optional<TextureSize>& drawnWhole);
  // Draws an upright textured quad as a texture copy; false when it is not one.
  bool CopyUprightQuad(uint32_t id, SDL_Texture* texture, std::span<const Vertex> vertices);
  // The software renderer's stretch of part of a texture to a size, made once and kept
  // while it is drawn (see stretch_cache in the .cpp); null when it can't be made.
  SDL_Texture* Stretched(uint32_t id, SDL_Texture* texture, const PixelRect& src, int width, int height);
  void ForgetStretches(uint32_t id);
  void TrimStretches();
  void SetClip(const std::optional<PixelRect>& clip);
  // SDL_RenderGeometry of a part of the call's triangles.
  bool DrawTriangles(SDL_Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);

  // A painted texture's pixels are made when first drawn. A file's pixels: decoded when first drawn, and then at the size they are drawn at
  // when that is all they are used for (a background scaled to the screen keeps only its
  // screen-sized copy); any other use decodes the file whole.
  enum class Pixels { Pending, Reduced, Whole, Broken };
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // the picture's own size, whatever size `texture` has
    Pixels pixels = Pixels::Whole;
    bool target = false;
    bool keep = false;  // owned by a cache; DestroyTexture leaves it
    int users = 0;      // file textures: LoadTexture calls not yet released
    std::string path;   // file textures: their key in byPath_
    std::function<PixelImage()> paint;  // painted textures not drawn yet
    uint32_t version = 0;
  };

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the off-screen screen when headless
  std::unordered_map<uint32_t, Entry> textures_;
  std::unordered_map<std::string, TextureHandle> byPath_;
  uint32_t nextId_ = 1;
  TextureHandle white_, placeholder_, target_;
  std::optional<PixelRect> clip_;
  int drawCalls_ = 0;
  bool preserves_ = false;
  struct StretchKey {
    uint32_t id;
    PixelRect src;
    int width, height;
    bool operator==(const StretchKey&) const = default;
  };
  struct StretchKeyHash {
    size_t operator()(const StretchKey& k) const {
      size_t h = k.id;
      for (int v : {k.src.x, k.src.y, k.src.w, k.src.h, k.width, k.height}) h = h * 1000003u ^ static_cast<size_t>(v);
      return h;
    }
  };
  struct Stretch {
    SDL_Texture* texture = nullptr;
    long lastUsed = 0;
    size_t bytes = 0;
  };
  std::unordered_map<StretchKey, Stretch, StretchKeyHash> stretches_;
  size_t stretchBytes_ = 0;
  long presents_ = 0;
  std::vector<int> pendingIndices_;
  struct SdlVertexBuffer;
  std::unique_ptr<SdlVertexBuffer> scratch_;
};

}  // namespace engine
