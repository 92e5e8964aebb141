#include "engine/render/render_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/log.h"

namespace engine {

struct RenderDevice::SdlVertexBuffer {
  std::vector<SDL_Vertex> vertices;
};

namespace {

uint8_t ToByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

std::string SdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "unknown error";
}

// A PNG's size from its header, without decoding it; false for anything else (other
// formats, unreadable or truncated files), which is then decoded at once.
bool ReadPngSize(const std::string& path, TextureSize& size) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char h[24];
  size_t got = fread(h, 1, sizeof h, f);
  fclose(f);
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (got != sizeof h || std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
  auto be32 = [&](int at) {
    return (uint32_t{h[at]} << 24) | (uint32_t{h[at + 1]} << 16) | (uint32_t{h[at + 2]} << 8) | h[at + 3];
  };
  uint32_t w = be32(16), hgt = be32(20);
  if (w == 0 || hgt == 0 || w > 16384 || hgt > 16384) return false;
  size = {static_cast<int>(w), static_cast<int>(hgt)};
  return true;
}

// The file's pixels as ARGB8888 (the screen's format, which the software renderer blits
// without conversion, and whose triangle drawing crashes on 24-bit textures), scaled to
// `to` when given with SDL's linear stretch, the one the software renderer scales
// copies with, so the picture looks as it would drawn scaled. Null with a log line.
SDL_Surface* DecodePicture(const std::string& path, const std::optional<TextureSize>& to) {
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (!surface) {
    Log::Error("render: cannot load image '" + path + "': " + IMG_GetError() + "; drawing a placeholder");
    return nullptr;
  }
  auto replace = [&surface](SDL_Surface* next) {
    SDL_FreeSurface(surface);
    surface = next;
  };
  // Scaled before converting when the stretch can read the file's format (four bytes a
  // pixel): the channels are interpolated alike in any order, and the conversion then
  // touches the small copy only.
  if (to && surface->format->BytesPerPixel != 4) replace(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
  if (surface && to) {
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, to->width, to->height, 32, surface->format->format);
    if (scaled && SDL_SoftStretchLinear(surface, nullptr, scaled, nullptr) != 0) {
      SDL_FreeSurface(scaled);
      scaled = nullptr;
    }
    replace(scaled);
  }
  if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888)
    replace(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!surface) Log::Error("render: cannot convert image '" + path + "': " + SdlError() + "; drawing a placeholder");
  return surface;
}

}  // namespace

Rgba8 PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

std::unique_ptr<RenderDevice> RenderDevice::CreateForWindow(SDL_Window* window, bool vsync) {
  if (!window) {
    Log::Error("render: no window to create a renderer for");
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  std::unique_ptr<RenderDevice> device(new RenderDevice());
  Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  device->renderer_ = SDL_CreateRenderer(window, -1, flags);
  if (!device->renderer_) {
    Log::Warning("render: no accelerated renderer (" + SdlError() + "), using the software renderer");
    // Keeps SDL from loading a GL driver just to show the software frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    device->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!device->renderer_) {
    Log::Error("render: cannot create a renderer: " + SdlError());
    return nullptr;
  }
  if (!device->Init()) return nullptr;
  return device;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateOffscreen(int width, int height) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (width <= 0 || height <= 0) {
    Log::Error("render: off-screen size " + std::to_string(width) + "x" + std::to_string(height) +
               " is invalid, using 1920x1080");
    width = 1920;
    height = 1080;
  }
  std::unique_ptr<RenderDevice> device(new RenderDevice());
  device->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!device->surface_) {
    Log::Error("render: cannot create an off-screen surface: " + SdlError());
    return nullptr;
  }
  device->renderer_ = SDL_CreateSoftwareRenderer(device->surface_);
  if (!device->renderer_) {
    Log::Error("render: cannot create the software renderer: " + SdlError());
    return nullptr;
  }
  if (!device->Init()) return nullptr;
  return device;
}

bool RenderDevice::Init() {
  scratch_ = std::make_unique<SdlVertexBuffer>();
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
    Log::Warning(std::string("render: PNG support did not initialise: ") + IMG_GetError());
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  preserves_ = surface_ != nullptr ||
               (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0);

  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = CreateTexture(1, 1, white);
  const uint8_t magenta[4] = {255, 0, 255, 255};
  placeholder_ = CreateTexture(1, 1, magenta);
  if (!white_ || !placeholder_) {
    Log::Error("render: cannot create the built-in textures: " + SdlError());
    return false;
  }
  textures_[white_.id].keep = true;
  textures_[placeholder_.id].keep = true;
  return true;
}

RenderDevice::~RenderDevice() {
  for (auto& [key, st] : stretches_) SDL_DestroyTexture(st.texture);
  stretches_.clear();
  for (auto& [id, e] : textures_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  textures_.clear();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

TextureSize RenderDevice::outputSize() const {
  if (surface_) return {surface_->w, surface_->h};
  int w = 0, h = 0;
  // The screen, whatever target is bound.
  SDL_Texture* bound = SDL_GetRenderTarget(renderer_);
  if (bound) SDL_SetRenderTarget(renderer_, nullptr);
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (bound) SDL_SetRenderTarget(renderer_, bound);
  return {w, h};
}

TextureHandle RenderDevice::Adopt(SDL_Texture* texture, int width, int height, bool target, bool keep) {
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  TextureHandle h{nextId_++};
  Entry& e = textures_[h.id];
  e.texture = texture;
  e.width = width;
  e.height = height;
  e.target = target;
  e.keep = keep;
  return h;
}

SDL_Texture* RenderDevice::Lookup(TextureHandle texture) const {
  auto it = textures_.find(texture.id);
  return it == textures_.end() ? nullptr : it->second.texture;
}

TextureHandle RenderDevice::LoadTexture(const std::string& path) {
  if (auto it = byPath_.find(path); it != byPath_.end()) {
    if (auto e = textures_.find(it->second.id); e != textures_.end() && !e->second.path.empty()) ++e->second.users;
    return it->second;
  }
  TextureHandle result = placeholder_;
  TextureSize size;
  if (ReadPngSize(path, size)) {
    // Decoded when first drawn (PixelsFor): pictures loaded with a scene but never shown
    // cost nothing, and the others are decoded at the size they are shown at.
    result = TextureHandle{nextId_++};
    Entry& e = textures_[result.id];
    e.width = size.width;
    e.height = size.height;
    e.pixels = Pixels::Pending;
    e.keep = true;
  } else if (SDL_Surface* surface = DecodePicture(path, std::nullopt)) {
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!tex) {
      Log::Error("render: cannot make a texture of '" + path + "': " + SdlError() + "; drawing a placeholder");
    } else {
      SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
      result = Adopt(tex, surface->w, surface->h, false, true);
    }
    SDL_FreeSurface(surface);
  }
  if (result != placeholder_) {
    Entry& e = textures_[result.id];
    e.users = 1;
    e.path = path;
  }
  byPath_[path] = result;
  return result;
}

SDL_Texture* RenderDevice::PixelsFor(Entry& e, const std::optional<TextureSize>& drawnWhole) {
  if (e.pixels == Pixels::Whole) return e.texture;
  if (e.pixels == Pixels::Broken) return Lookup(placeholder_);
  if (e.paint) {
    // Painting may draw and create textures: `e` stays valid (map nodes don't move), the
    // caller's clip is set again after this, and the paint function goes once used.
    std::function<PixelImage()> paint = std::move(e.paint);
    e.paint = nullptr;
    PixelImage img = paint();
    e.texture = img.width == e.width && img.height == e.height ? MakeStaticTexture(img.width, img.height, img.rgba) : nullptr;
    if (!e.texture) {
      Log::Error("render: a painted " + std::to_string(e.width) + "x" + std::to_string(e.height) +
                 " texture came out " + std::to_string(img.width) + "x" + std::to_string(img.height) +
                 "; drawing a placeholder");
      e.pixels = Pixels::Broken;
      return Lookup(placeholder_);
    }
    e.pixels = Pixels::Whole;
    return e.texture;
  }
  TextureSize full{e.width, e.height};
  std::optional<TextureSize> want;
  bool smaller = drawnWhole && drawnWhole->width > 0 && drawnWhole->height > 0 && drawnWhole->width <= full.width &&
                 drawnWhole->height <= full.height && *drawnWhole != full;
  if (e.pixels == Pixels::Reduced) {
    int w = 0, h = 0;
    SDL_QueryTexture(e.texture, nullptr, nullptr, &w, &h);
    if (drawnWhole && *drawnWhole == TextureSize{w, h}) return e.texture;
    // Asked for more than the small copy holds: the whole file from now on, so a
    // picture that changes size is decoded twice at most.
  } else if (smaller) {
    want = drawnWhole;
  }
  SDL_Surface* surface = DecodePicture(e.path, want);
  SDL_Texture* tex = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (surface && !tex)
    Log::Error("render: cannot make a texture of '" + e.path + "': " + SdlError() + "; drawing a placeholder");
  if (surface) SDL_FreeSurface(surface);
  if (e.texture) SDL_DestroyTexture(e.texture);
  e.texture = tex;
  if (!tex) {
    e.pixels = Pixels::Broken;
    return Lookup(placeholder_);
  }
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  e.pixels = want ? Pixels::Reduced : Pixels::Whole;
  return tex;
}

void RenderDevice::ReleaseTexture(TextureHandle texture) {
  auto it = textures_.find(texture.id);
  if (it == textures_.end() || it->second.path.empty() || it->second.users <= 0) return;
  if (--it->second.users > 0) return;
  byPath_.erase(it->second.path);
  ForgetStretches(texture.id);
  if (it->second.texture) SDL_DestroyTexture(it->second.texture);
  textures_.erase(it);
}

TextureHandle RenderDevice::CreateTexture(int width, int height, std::span<const uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    Log::Error("render: texture pixels do not match " + std::to_string(width) + "x" + std::to_string(height) +
               "; drawing a placeholder");
    return placeholder_;
  }
  SDL_Texture* tex = MakeStaticTexture(width, height, rgba);
  if (!tex) return placeholder_;
  return Adopt(tex, width, height, false, false);
}

SDL_Texture* RenderDevice::MakeStaticTexture(int width, int height, std::span<const uint8_t> rgba) {
  // Stored as ARGB8888, the screen's format: the software renderer then blits without
  // converting each pixel.
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!tex) {
    Log::Error("render: cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
               " texture: " + SdlError());
    return nullptr;
  }
  std::vector<uint8_t> argb(static_cast<size_t>(width) * height * 4);
  SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4, SDL_PIXELFORMAT_ARGB8888,
                    argb.data(), width * 4);
  SDL_UpdateTexture(tex, nullptr, argb.data(), width * 4);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  return tex;
}

TextureHandle RenderDevice::CreateTextureOnFirstDraw(int width, int height, std::function<PixelImage()> paint) {
  if (width <= 0 || height <= 0 || !paint) {
    Log::Error("render: a painted texture of " + std::to_string(width) + "x" + std::to_string(height) +
               " is invalid; drawing a placeholder");
    return placeholder_;
  }
  TextureHandle h{nextId_++};
  Entry& e = textures_[h.id];
  e.width = width;
  e.height = height;
  e.pixels = Pixels::Pending;
  e.paint = std::move(paint);
  return h;
}

TextureHandle RenderDevice::CreateTextureFromSurface(SDL_Surface* surface) {
  if (!surface) return {};
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!tex) {
    Log::Error("render: cannot make a texture from a surface: " + SdlError());
    return {};
  }
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return Adopt(tex, surface->w, surface->h, false, false);
}

TextureHandle RenderDevice::CreateRenderTarget(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("render: render target size " + std::to_string(width) + "x" + std::to_string(height) +
               " is invalid");
    return {};
  }
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!tex) {
    Log::Error("render: cannot create a render target: " + SdlError());
    return {};
  }
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  TextureHandle h = Adopt(tex, width, height, true, false);
  // Start transparent.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, tex);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_SetRenderTarget(renderer_, previous);
  return h;
}

void RenderDevice::DestroyTexture(TextureHandle texture) {
  auto it = textures_.find(texture.id);
  if (it == textures_.end() || it->second.keep) return;
  if (target_ == texture) SetRenderTarget({});
  ForgetStretches(texture.id);
  SDL_DestroyTexture(it->second.texture);
  textures_.erase(it);
}

bool RenderDevice::IsValid(TextureHandle texture) const { return textures_.count(texture.id) != 0; }

uint32_t RenderDevice::ContentVersion(TextureHandle texture) const {
  auto it = textures_.find(texture.id);
  return it == textures_.end() ? 0 : it->second.version;
}

TextureSize RenderDevice::SizeOf(TextureHandle texture) const {
  auto it = textures_.find(texture.id);
  if (it == textures_.end()) return {};
  return {it->second.width, it->second.height};
}

TextureSize RenderDevice::StoredSizeOf(TextureHandle texture) const {
  auto it = textures_.find(texture.id);
  if (it == textures_.end() || !it->second.texture) return {};
  int w = 0, h = 0;
  SDL_QueryTexture(it->second.texture, nullptr, nullptr, &w, &h);
  return {w, h};
}

Sprite RenderDevice::WholeSprite(TextureHandle texture, float pixelsPerUnit) const {
  TextureSize s = SizeOf(texture);
  return Sprite::Whole(texture, s.width, s.height, pixelsPerUnit);
}

Sprite RenderDevice::LoadSprite(const std::string& path, float pixelsPerUnit) {
  return WholeSprite(LoadTexture(path), pixelsPerUnit);
}

bool RenderDevice::SetRenderTarget(TextureHandle target) {
  SDL_Texture* tex = nullptr;
  if (target.valid()) {
    auto it = textures_.find(target.id);
    if (it == textures_.end() || !it->second.target) {
      Log::Error("render: texture " + std::to_string(target.id) + " is not a render target");
      return false;
    }
    tex = it->second.texture;
    ++it->second.version;  // whatever is drawn now changes its pixels
    ForgetStretches(target.id);
  }
  if (SDL_SetRenderTarget(renderer_, tex) != 0) {
    Log::Error("render: cannot switch render target: " + SdlError());
    return false;
  }
  target_ = tex ? target : TextureHandle{};
  // A target switch resets SDL's clip; ours follows.
  clip_.reset();
  SDL_RenderSetClipRect(renderer_, nullptr);
  return true;
}

void RenderDevice::Clear(const Color& c) {
  SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  // Clear covers the whole target, not the clip rectangle.
  if (clip_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_.reset();
  }
  SDL_RenderClear(renderer_);
}

void RenderDevice::FillRect(const PixelRect& rect, const Color& c) {
  if (rect.w <= 0 || rect.h <= 0) return;
  SetClip(std::nullopt);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRect(renderer_, &r);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void RenderDevice::CopyOpaque(TextureHandle texture) {
  auto it = textures_.find(texture.id);
  if (it == textures_.end()) return;
  SetClip(std::nullopt);
  SDL_Texture* tex = it->second.texture;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  // Texel for pixel, so nearest sampling gives the same picture as linear; on a software GL
  // driver it makes the copy of a whole kept frame, paid on every present, far cheaper.
  SDL_ScaleMode mode = SDL_ScaleModeLinear;
  SDL_GetTextureScaleMode(tex, &mode);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
  SDL_Rect dst{0, 0, it->second.width, it->second.height};
  if (SDL_RenderCopy(renderer_, tex, nullptr, &dst) != 0) Log::Error("render: copying the frame failed: " + SdlError());
  SDL_RenderFlush(renderer_);  // draws are queued: the copy must run before the mode goes back
  SDL_SetTextureScaleMode(tex, mode);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

void RenderDevice::SetClip(const std::optional<PixelRect>& clip) {
  if (clip == clip_) return;
  if (clip) {
    SDL_Rect r{clip->x, clip->y, std::max(clip->w, 0), std::max(clip->h, 0)};
    SDL_RenderSetClipRect(renderer_, &r);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  clip_ = clip;
}

namespace {

// The quad's corners and texture coordinates as a copy from a texture rect to a screen
// rect: every vertex on a corner of the bounds, u following x and v following y, one colour.
struct QuadCopy {
  float x0, y0, x1, y1;  // screen bounds
  float uAt0, uAt1, vAt0, vAt1;
  Color color;
};

bool AsQuadCopy(std::span<const Vertex> v, QuadCopy& q) {
  constexpr float eps = 1e-3f;
  q.x0 = q.x1 = v[0].pos.x;
  q.y0 = q.y1 = v[0].pos.y;
  for (const Vertex& p : v) {
    q.x0 = std::min(q.x0, p.pos.x), q.x1 = std::max(q.x1, p.pos.x);
    q.y0 = std::min(q.y0, p.pos.y), q.y1 = std::max(q.y1, p.pos.y);
  }
  if (q.x1 - q.x0 < 1 || q.y1 - q.y0 < 1) return false;
  bool seenX0 = false, seenX1 = false, seenY0 = false, seenY1 = false;
  for (const Vertex& p : v) {
    if (!(p.color == v[0].color)) return false;
    bool atX0 = std::abs(p.pos.x - q.x0) < eps, atX1 = std::abs(p.pos.x - q.x1) < eps;
    bool atY0 = std::abs(p.pos.y - q.y0) < eps, atY1 = std::abs(p.pos.y - q.y1) < eps;
    if (!(atX0 || atX1) || !(atY0 || atY1)) return false;
    float& u = atX0 ? q.uAt0 : q.uAt1;
    bool& seenU = atX0 ? seenX0 : seenX1;
    if (seenU && std::abs(u - p.uv.x) > eps) return false;
    u = p.uv.x, seenU = true;
    float& w = atY0 ? q.vAt0 : q.vAt1;
    bool& seenV = atY0 ? seenY0 : seenY1;
    if (seenV && std::abs(w - p.uv.y) > eps) return false;
    w = p.uv.y, seenV = true;
  }
  q.color = v[0].color;
  return seenX0 && seenX1 && seenY0 && seenY1;
}

// The on-screen size of a quad copying a whole texture (flipped or not), as
// CopyUprightQuad snaps it; nothing for any other quad.
std::optional<TextureSize> WholeQuadSize(std::span<const Vertex> v) {
  QuadCopy q;
  if (!AsQuadCopy(v, q)) return std::nullopt;
  constexpr float eps = 1e-4f;
  auto whole = [eps](float a, float b) { return std::min(a, b) > -eps && std::min(a, b) < eps && std::abs(std::max(a, b) - 1) < eps; };
  if (!whole(q.uAt0, q.uAt1) || !whole(q.vAt0, q.vAt1)) return std::nullopt;
  return TextureSize{static_cast<int>(std::round(q.x1) - std::round(q.x0)),
                     static_cast<int>(std::round(q.y1) - std::round(q.y0))};
}

}  // namespace

// Scaled copies on the software renderer go through a stretched copy of the source made
// at the drawn size. SDL's scaled blit maps source to screen from the rectangles left after
// clipping, rounded to whole texels, so the same image drawn under two clips (a whole frame,
// then only a damaged part of it) came out shifted by up to half a texel along the cut;
// stretched once and copied 1:1, every clip shows the same pixels. It is also faster: an
// unscaled blit costs a fraction of a scaled one. Stretches are dropped when a few seconds
// pass without drawing them, and the oldest first beyond a memory budget.
namespace {
constexpr long kStretchUnusedPresents = 180;
constexpr size_t kStretchBudgetBytes = 24u << 20;
}  // namespace

SDL_Texture* RenderDevice::Stretched(uint32_t id, SDL_Texture* tex, const PixelRect& src, int width, int height) {
  StretchKey key{id, src, width, height};
  if (auto it = stretches_.find(key); it != stretches_.end()) {
    it->second.lastUsed = presents_;
    return it->second.texture;
  }
  // The same part at another size not drawn this frame is a picture that grows or
  // shrinks (a tween): its old sizes won't be asked for again, and would otherwise pile
  // up until they age out.
  for (auto it = stretches_.begin(); it != stretches_.end();) {
    if (it->first.id == id && it->first.src == src && it->second.lastUsed < presents_) {
      SDL_DestroyTexture(it->second.texture);
      stretchBytes_ -= it->second.bytes;
      it = stretches_.erase(it);
    } else {
      ++it;
    }
  }
  SDL_Texture* out = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!out) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, out);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(tex, &mode);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_Rect s{src.x, src.y, src.w, src.h}, d{0, 0, width, height};
  int rc = SDL_RenderCopy(renderer_, tex, &s, &d);
  SDL_SetTextureBlendMode(tex, mode);
  SDL_SetRenderTarget(renderer_, previous);
  // A target switch resets SDL's clip: put ours back.
  if (clip_) {
    SDL_Rect r{clip_->x, clip_->y, std::max(clip_->w, 0), std::max(clip_->h, 0)};
    SDL_RenderSetClipRect(renderer_, &r);
  }
  if (rc != 0) {
    SDL_DestroyTexture(out);
    return nullptr;
  }
  SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
  size_t bytes = static_cast<size_t>(width) * height * 4;
  stretches_[key] = Stretch{out, presents_, bytes};
  stretchBytes_ += bytes;
  return out;
}

void RenderDevice::ForgetStretches(uint32_t id) {
  for (auto it = stretches_.begin(); it != stretches_.end();) {
    if (it->first.id != id) {
      ++it;
      continue;
    }
    SDL_DestroyTexture(it->second.texture);
    stretchBytes_ -= it->second.bytes;
    it = stretches_.erase(it);
  }
}

void RenderDevice::TrimStretches() {
  for (auto it = stretches_.begin(); it != stretches_.end();) {
    if (presents_ - it->second.lastUsed <= kStretchUnusedPresents) {
      ++it;
      continue;
    }
    SDL_DestroyTexture(it->second.texture);
    stretchBytes_ -= it->second.bytes;
    it = stretches_.erase(it);
  }
  while (stretchBytes_ > kStretchBudgetBytes && !stretches_.empty()) {
    auto oldest = stretches_.begin();
    for (auto it = stretches_.begin(); it != stretches_.end(); ++it)
      if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
    SDL_DestroyTexture(oldest->second.texture);
    stretchBytes_ -= oldest->second.bytes;
    stretches_.erase(oldest);
  }
}

bool RenderDevice::CopyUprightQuad(uint32_t id, SDL_Texture* tex, std::span<const Vertex> vertices) {
  QuadCopy q;
  if (!AsQuadCopy(vertices, q)) return false;
  int tw = 0, th = 0;
  if (SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0) return false;
  int flip = SDL_FLIP_NONE;
  float u0 = q.uAt0, u1 = q.uAt1, v0 = q.vAt0, v1 = q.vAt1;
  if (u0 > u1) std::swap(u0, u1), flip |= SDL_FLIP_HORIZONTAL;
  if (v0 > v1) std::swap(v0, v1), flip |= SDL_FLIP_VERTICAL;
  SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)), 0, 0};
  src.w = static_cast<int>(std::lround(u1 * tw)) - src.x;
  src.h = static_cast<int>(std::lround(v1 * th)) - src.y;
  if (src.w <= 0 || src.h <= 0) return false;
  // Edges snapped to whole pixels, so the cells of a sliced panel meet without seams.
  float x0 = std::round(q.x0), y0 = std::round(q.y0);
  SDL_FRect dst{x0, y0, std::round(q.x1) - x0, std::round(q.y1) - y0};
  int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
  if (preserves_ && (dw != src.w || dh != src.h)) {
    if (SDL_Texture* stretched = Stretched(id, tex, {src.x, src.y, src.w, src.h}, dw, dh)) {
      tex = stretched;
      src = {0, 0, dw, dh};
    }
  }
  SDL_SetTextureColorMod(tex, ToByte(q.color.r), ToByte(q.color.g), ToByte(q.color.b));
  SDL_SetTextureAlphaMod(tex, ToByte(q.color.a));
  int rc = SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  if (rc != 0) Log::Error("render: copying a quad failed: " + SdlError());
  ++drawCalls_;
  return true;
}

bool RenderDevice::DrawTriangles(SDL_Texture* tex, std::span<const Vertex> vertices, std::span<const int> indices) {
  auto& out = scratch_->vertices;
  if (out.size() != vertices.size()) {  // converted once per call, however many parts
    out.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
      const Vertex& v = vertices[i];
      out[i].position = {v.pos.x, v.pos.y};
      out[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
      out[i].tex_coord = {v.uv.x, v.uv.y};
    }
  }
  if (SDL_RenderGeometry(renderer_, tex, out.data(), static_cast<int>(out.size()), indices.data(),
                         static_cast<int>(indices.size())) != 0) {
    Log::Error("render: drawing geometry failed: " + SdlError());
    return false;
  }
  ++drawCalls_;
  return true;
}

void RenderDevice::DrawGeometry(TextureHandle texture, std::span<const Vertex> vertices, std::span<const int> indices,
                                const std::optional<PixelRect>& clip) {
  if (vertices.empty() || indices.size() < 3) return;
  const int count = static_cast<int>(vertices.size());
  for (int i : indices) {
    if (i < 0 || i >= count) {
      Log::Error("render: triangle index " + std::to_string(i) + " is out of range (" + std::to_string(count) +
                 " vertices); nothing drawn");
      return;
    }
  }
  SDL_Texture* tex = nullptr;
  if (texture.valid() && texture != white_) {
    auto it = textures_.find(texture.id);
    if (it == textures_.end()) return;  // destroyed: nothing to draw
    if (it->second.pixels == Pixels::Whole) {
      tex = it->second.texture;
    } else {
      std::optional<TextureSize> whole;
      if (indices.size() == 6 && vertices.size() == 4) whole = WholeQuadSize(vertices);
      tex = PixelsFor(it->second, whole);
    }
    if (!tex) return;
  }
  SetClip(clip);
  if (clip && (clip->w <= 0 || clip->h <= 0)) return;  // SDL treats an empty clip as none

  scratch_->vertices.clear();
  if (!tex) {
    DrawTriangles(nullptr, vertices, indices);
    return;
  }
  // Textured upright quads (sprites, the cells of a sliced panel, glyph runs) go out as
  // texture copies: the software renderer blits those, while its triangle rasteriser costs
  // many times more per pixel. SDL 2.26's own shortcut for such quads inside geometry also
  // crashes on a full-screen background. Triangles between them keep their order.
  auto& pending = pendingIndices_;
  pending.clear();
  auto flush = [&] {
    if (!pending.empty()) DrawTriangles(tex, vertices, pending);
    pending.clear();
  };
  for (size_t k = 0; k < indices.size(); k += 6) {
    size_t n = std::min<size_t>(6, indices.size() - k);
    std::span<const int> six = indices.subspan(k, n);
    int base = n == 6 ? *std::min_element(six.begin(), six.end()) : -1;
    bool quad = base >= 0 && base + 4 <= count &&
                std::all_of(six.begin(), six.end(), [base](int i) { return i - base < 4; });
    if (quad) {
      // Two triangles over four vertices: check all four are used (not one repeated).
      bool used[4] = {false, false, false, false};
      for (int i : six) used[i - base] = true;
      quad = used[0] && used[1] && used[2] && used[3];
    }
    if (quad) {
      flush();
      if (CopyUprightQuad(texture.id, tex, vertices.subspan(static_cast<size_t>(base), 4))) continue;
    }
    pending.insert(pending.end(), six.begin(), six.end());
  }
  flush();
}

void RenderDevice::Present() {
  SDL_RenderPresent(renderer_);
  ++presents_;
  TrimStretches();
  drawCalls_ = 0;
}

PixelImage RenderDevice::ReadPixels() const {
  PixelImage img;
  int w = 0, h = 0;
  if (target_) {
    TextureSize s = SizeOf(target_);
    w = s.width;
    h = s.height;
  } else {
    TextureSize s = outputSize();
    w = s.width;
    h = s.height;
  }
  if (w <= 0 || h <= 0) return img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  // Make sure queued draws are done before reading.
  SDL_RenderFlush(renderer_);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) {
    Log::Error("render: cannot read pixels back: " + SdlError());
    return {};
  }
  return img;
}

bool RenderDevice::SavePng(const PixelImage& image, const std::string& path) {
  if (image.empty()) {
    Log::Error("render: nothing to save to '" + path + "'");
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                      image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::Error("render: cannot wrap pixels for '" + path + "': " + SdlError());
    return false;
  }
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) Log::Error("render: cannot write '" + path + "': " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

bool RenderDevice::SaveScreenshot(const std::string& path) const { return SavePng(ReadPixels(), path); }

}  // namespace engine
