/*
 * Turns strings into textured quads through two caches, one of open fonts and one of rendered
 * lines. Drawing first lays the text out, measuring pieces with the font to find the breaks, then
 * fetches a texture for each line and hands its quad to the device. Every step gets its font from
 * the same lookup, which falls back to the default face, so measuring and rendering agree. The
 * device is held by reference and must outlive this object, whose cached textures are destroyed
 * through it.
 */
#include "engine/render/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <set>

#include "engine/core/log.h"
#include "engine/render/render_device.h"

namespace engine {

namespace {

// Byte length of the UTF-8 character starting at s[i] (1 for a stray byte).
size_t CharLength(std::string_view s, size_t i) {
  // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes, and 0xE2 >> 4 is 0xE, so three.
  // A sequence that is cut short or has a bad continuation byte counts as 1, so callers always
  // move forward and stay inside the string.
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  if (i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

}  // namespace

TextRenderer::TextRenderer(RenderDevice& device, size_t maxCachedTexts)
    : device_(device), maxTexts_(std::max<size_t>(maxCachedTexts, 1)) {
  if (TTF_Init() != 0) {
    Log::Error(std::string("text: SDL_ttf did not start: ") + TTF_GetError() + "; text will not be drawn");
  } else {
    ttfReady_ = true;
  }
}

TextRenderer::~TextRenderer() {
  // Textures and fonts go before TTF_Quit, since a font must not be closed after the library has
  // shut down.
  ClearCache();
  // A missing font's entry shares the default's pointer: close each font once.
  std::set<TTF_Font*> open;
  for (auto& [key, font] : fonts_)
    if (font) open.insert(font);
  for (TTF_Font* font : open) TTF_CloseFont(font);
  fonts_.clear();
  if (ttfReady_) TTF_Quit();
}

std::string TextRenderer::DefaultFontPath(bool bold) {
  const char* file = bold ? "Andika-Bold.ttf" : "Andika-Regular.ttf";
  const std::string candidates[] = {
      std::string("assets/fonts/") + file,
      std::string(SCRIVLET_SOURCE_DIR) + "/assets/fonts/" + file,
      std::string("/usr/share/fonts/truetype/andika/") + file,
  };
  // With an error code, a path that cannot be examined counts as absent instead of throwing.
  std::error_code ec;
  for (const std::string& c : candidates)
    if (std::filesystem::is_regular_file(c, ec)) return c;
  return "";
}

std::string TextRenderer::ResolvePath(const FontSpec& font) const {
  return font.path.empty() ? DefaultFontPath(font.bold) : font.path;
}

// Looks up the font by resolved path and clamped size, opening it on a miss. Failures are cached
// too, so a bad file is not tried again at that size on each call. The pointer belongs to fonts_
// and callers must not close it.
TTF_Font* TextRenderer::OpenFont(const FontSpec& face) {
  if (!ttfReady_) return nullptr;
  int size = std::clamp(face.pixelSize, 1, 1000);
  std::string path = ResolvePath(face);
  auto key = std::make_pair(path, size);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
  if (font) {
    // Sizes are pixel heights: SDL_ttf's point size at 72 dpi.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[key] = font;
    return font;
  }
  // Keyed by path alone, so a file that fails at several sizes is reported once.
  if (!failedFonts_[path]) {
    failedFonts_[path] = true;
    Log::Error("text: cannot open font '" + path + "': " + (path.empty() ? "no default font found" : TTF_GetError()) +
               (face.path.empty() ? "; text will not be drawn" : "; using the default font"));
  }
  // Recorded before the fallback is tried. When the default face itself fails, this null entry
  // stays and the next line ends the search, so the recursion goes no deeper than one call.
  fonts_[key] = nullptr;
  if (face.path.empty()) return nullptr;
  FontSpec fallback{"", size, face.bold};
  TTF_Font* def = OpenFont(fallback);
  fonts_[key] = def;
  return def;
}

TextureSize TextRenderer::Measure(std::string_view utf8, const FontSpec& face) {
  TTF_Font* font = OpenFont(face);
  // Empty text still has the font's height, with width 0; without a font both are 0.
  if (!font || utf8.empty()) return {0, font ? TTF_FontHeight(font) : 0};
  std::string s(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return {};
  return {w, h};
}

int TextRenderer::LineHeight(const FontSpec& face) {
  TTF_Font* font = OpenFont(face);
  return font ? TTF_FontLineSkip(font) : 0;
}

RenderedText TextRenderer::Render(std::string_view utf8, const FontSpec& face, const Color& color) {
  if (utf8.empty()) return {};
  TTF_Font* font = OpenFont(face);
  if (!font) return {};
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
  SDL_Color rgb{byte(color.r), byte(color.g), byte(color.b), 255};
  // Bold needs no field of its own, as it only changes the resolved path. Alpha is left out, so a
  // fading text keeps using one texture. The colour enters as rounded bytes, so shades that round
  // alike share an entry.
  std::string key = ResolvePath(face) + '\x1f' + std::to_string(face.pixelSize) + '\x1f' + std::to_string(rgb.r) +
                    ',' + std::to_string(rgb.g) + ',' + std::to_string(rgb.b) + '\x1f' + std::string(utf8);
  if (auto it = index_.find(key); it != index_.end()) {
    // Splicing moves the node without invalidating iterators, so index_ needs no update.
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->text;
  }
  std::string s(utf8);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, s.c_str(), rgb);
  if (!surface) {
    Log::Error(std::string("text: cannot render text: ") + TTF_GetError());
    return {};
  }
  RenderedText r{device_.CreateTextureFromSurface(surface), surface->w, surface->h};
  SDL_FreeSurface(surface);
  // A failed upload is not cached, so the next call tries again.
  if (!r.texture) return {};
  lru_.push_front({key, r});
  index_[key] = lru_.begin();
  // The new entry is at the front and the limit is at least 1, so the handle returned here
  // survives the eviction.
  Evict();
  return r;
}

void TextRenderer::Evict() {
  while (lru_.size() > maxTexts_) {
    device_.DestroyTexture(lru_.back().text.texture);
    // The index entry goes first, because its key is read from the list node that pop_back
    // destroys.
    index_.erase(lru_.back().key);
    lru_.pop_back();
  }
}

void TextRenderer::ClearCache() {
  for (CacheEntry& e : lru_) device_.DestroyTexture(e.text.texture);
  lru_.clear();
  index_.clear();
}

TextLayout TextRenderer::Layout(std::string_view utf8, const FontSpec& face, const TextLayoutParams& p) {
  TextLayout out;
  TTF_Font* font = OpenFont(face);
  if (!font) return out;
  // At least one pixel, so a zero or negative spacing cannot stack lines on one spot or run them
  // upwards.
  const int lineHeight = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * p.lineSpacing)));
  const int fontHeight = TTF_FontHeight(font);
  const float wrapWidth = p.boxSize.x;
  auto width = [&](std::string_view s) { return Measure(s, face).width; };

  std::vector<std::string> lines;
  size_t start = 0;
  // The <= lets empty text, or text ending in a newline, yield a final empty line. So lines is
  // never empty, and lines.size() - 1 below cannot wrap around.
  while (start <= utf8.size()) {
    size_t nl = utf8.find('\n', start);
    std::string_view para = utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    if (!p.wrap || wrapWidth <= 0 || width(para) <= wrapWidth) {
      lines.emplace_back(para);
    } else {
      // Greedy word wrap; spaces at a break are dropped.
      std::string current;
      size_t i = 0;
      while (i < para.size()) {
        size_t sp = para.find(' ', i);
        std::string_view word = para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
        i = sp == std::string_view::npos ? para.size() : sp + 1;
        std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
        if (width(candidate) <= wrapWidth) {
          current = std::move(candidate);
          continue;
        }
        if (!current.empty()) lines.push_back(current);
        current.clear();
        // A word wider than the box breaks between characters.
        std::string piece;
        // Also reached by a word that fits the box but not the rest of the current line; it then
        // passes through whole as one piece. The last piece becomes the current line, so following
        // words can join it.
        for (size_t k = 0; k < word.size();) {
          size_t n = CharLength(word, k);
          std::string next = piece + std::string(word.substr(k, n));
          // The first character of a piece is accepted whatever its width, so a box narrower than
          // one character still gets one per line and the loop ends.
          if (!piece.empty() && width(next) > wrapWidth) {
            lines.push_back(piece);
            piece = std::string(word.substr(k, n));
          } else {
            piece = std::move(next);
          }
          k += n;
        }
        current = std::move(piece);
      }
      lines.push_back(current);
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }

  // Three lines with a line height of 40 and a font height of 36 make 2 * 40 + 36 = 116. In a box
  // 200 high, Middle then starts 42 pixels down. A block taller than its box gives a negative
  // offset and starts above it.
  int blockHeight = static_cast<int>(lines.size() - 1) * lineHeight + fontHeight;
  float top = p.boxTopLeft.y;
  if (p.alignV == TextAlignV::Middle) top += (p.boxSize.y - blockHeight) * 0.5f;
  if (p.alignV == TextAlignV::Bottom) top += p.boxSize.y - blockHeight;
  out.height = blockHeight;
  for (size_t i = 0; i < lines.size(); ++i) {
    TextLine line;
    line.text = lines[i];
    line.width = width(line.text);
    line.height = fontHeight;
    float x = p.boxTopLeft.x;
    if (p.alignH == TextAlignH::Center) x += (p.boxSize.x - line.width) * 0.5f;
    if (p.alignH == TextAlignH::Right) x += p.boxSize.x - line.width;
    // Whole pixels keep the texture's texels on the screen's, so centred text is not blurred by
    // half-pixel offsets.
    line.topLeft = {std::round(x), std::round(top + static_cast<float>(i) * lineHeight)};
    out.width = std::max(out.width, line.width);
    out.lines.push_back(std::move(line));
  }
  return out;
}

TextLayout TextRenderer::Draw(std::string_view utf8, const FontSpec& face, const TextLayoutParams& params,
                              const Color& color, const std::optional<PixelRect>& clip) {
  TextLayout layout = Layout(utf8, face, params);
  // Each line is drawn before the next is rendered, since rendering may evict an earlier line's
  // texture.
  for (const TextLine& line : layout.lines) {
    // The colour is baked into the texture and only the alpha is modulated: the software
    // renderer's colour-modulated blits are several times slower than plain ones.
    RenderedText r = Render(line.text, face, color);
    // Blank lines have no texture; they only take up height in the layout.
    if (!r.texture) continue;
    const Color tint = Color::White().WithAlpha(color.a);
    float x0 = line.topLeft.x, y0 = line.topLeft.y;
    float x1 = x0 + r.width, y1 = y0 + r.height;
    Vertex v[4] = {{{x0, y0}, tint, {0, 0}}, {{x1, y0}, tint, {1, 0}}, {{x1, y1}, tint, {1, 1}},
                   {{x0, y1}, tint, {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    device_.DrawGeometry(r.texture, v, idx, clip);
  }
  return layout;
}

}  // namespace engine
