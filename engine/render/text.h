#pragma once
// Text on SDL2_ttf. Fonts are cached by (file, pixel size); each distinct line of text is
// rendered once per colour to a texture kept in a least-recently-used cache. The default face
// is Andika, made for beginning readers.
//
// Sizes and positions are in screen pixels, y down. Render text at the pixel size it is shown
// at: scaled text loses its crispness.
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class RenderDevice;

struct FontSpec {
  std::string path;  // empty: the default face (DefaultFontPath(bold))
  int pixelSize = 32;
  bool bold = false;  // picks the bold default face when path is empty
  bool operator==(const FontSpec&) const = default;
};

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextLayoutParams {
  Vec2 boxTopLeft{0, 0};  // pixels, y down
  Vec2 boxSize{0, 0};
  bool wrap = false;            // wrap at word boundaries to boxSize.x
  TextAlignH alignH = TextAlignH::Left;
  TextAlignV alignV = TextAlignV::Top;
  float lineSpacing = 1.0f;     // multiple of the font's line height
};

struct TextLine {
  std::string text;
  Vec2 topLeft{0, 0};  // pixels, whole numbers, where the line's texture goes
  int width = 0, height = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  int width = 0, height = 0;  // the block: widest line, total height
};

struct RenderedText {
  TextureHandle texture;  // invalid for empty text or when no font could be opened
  int width = 0, height = 0;
};

class TextRenderer {
 public:
  explicit TextRenderer(RenderDevice& device, size_t maxCachedTexts = 512);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // assets/fonts/Andika-{Regular,Bold}.ttf when present (from the working directory or the
  // source tree), else the system's Andika, else "" (no font: text draws nothing).
  static std::string DefaultFontPath(bool bold = false);

  // One line of UTF-8 text in the colour's RGB (its alpha is ignored: modulate it with the
  // vertex alpha); cached by font, size, colour and text. The texture stays valid until it is
  // evicted, so ask again each frame instead of keeping the handle. Tinting a white text with
  // vertex colours works too, but is several times slower on the software renderer.
  RenderedText Render(std::string_view utf8, const FontSpec& font, const Color& color = Color::White());
  // Size of one line without rendering it.
  TextureSize Measure(std::string_view utf8, const FontSpec& font);
  int LineHeight(const FontSpec& font);
  // Breaks the text into lines ('\n' and, when wrapping, word boundaries; a word longer than
  // the box is broken between characters) and places them in the box by the alignment.
  TextLayout Layout(std::string_view utf8, const FontSpec& font, const TextLayoutParams& params);
  // Lays out and draws the text tinted by color, optionally clipped.
  TextLayout Draw(std::string_view utf8, const FontSpec& font, const TextLayoutParams& params, const Color& color,
                  const std::optional<PixelRect>& clip = std::nullopt);

  // Whether a font file opens at that size (the default face when path is empty).
  bool FontAvailable(const FontSpec& font) { return OpenFont(font) != nullptr; }
  size_t cachedTexts() const { return lru_.size(); }
  void ClearCache();

 private:
  TTF_Font* OpenFont(const FontSpec& font);
  std::string ResolvePath(const FontSpec& font) const;
  void Evict();

  RenderDevice& device_;
  size_t maxTexts_;
  bool ttfReady_ = false;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::map<std::string, bool> failedFonts_;  // reported once each

  struct CacheEntry {
    std::string key;
    RenderedText text;
  };
  std::list<CacheEntry> lru_;  // most recent first
  std::unordered_map<std::string, std::list<CacheEntry>::iterator> index_;
};

}  // namespace engine
