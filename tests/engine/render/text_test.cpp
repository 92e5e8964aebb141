/*
 * Runs TextRenderer on an offscreen device, from cached textures and line layout to eviction and
 * the fallback font. The fixture makes the device first and builds a renderer on it, which the
 * tests ask for textures, sizes and layouts. Answers are checked against each other, as when
 * Measure must equal the size of the rendered text, or against pixels read back after a draw.
 * Where a width or line count depends on the glyphs, the checks give bounds and not exact values.
 */
#include "engine/render/text.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/render_device.h"

namespace engine {
namespace {

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = RenderDevice::CreateOffscreen(320, 120);
    ASSERT_TRUE(device);
    text = std::make_unique<TextRenderer>(*device);
  }
  // Declared before the renderer built on it, so it is destroyed after it.
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<TextRenderer> text;
  FontSpec font{"", 32};
};

TEST_F(TextTest, AndikaRendersVisibleCachedText) {
  ASSERT_NE(TextRenderer::DefaultFontPath(), "");
  EXPECT_NE(TextRenderer::DefaultFontPath().find("Andika-Regular.ttf"), std::string::npos);
  RenderedText hello = text->Render("Hello, été", font);
  ASSERT_TRUE(hello.texture);
  EXPECT_GT(hello.width, 60);
  EXPECT_GE(hello.height, 30);
  // The same text and font must give the same texture handle, which shows the second call was
  // served from the cache.
  EXPECT_EQ(text->Render("Hello, été", font).texture, hello.texture);
  EXPECT_EQ(text->Measure("Hello, été", font), (TextureSize{hello.width, hello.height}));

  device->Clear(Color::Black());
  TextLayout layout = text->Draw("Hello, été", font, {{10, 10}, {300, 100}}, Color(1, 0.5f, 0));
  PixelImage img = device->ReadPixels();
  int lit = 0, full = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Rgba8 p = img.At(x, y);
      if (p.r > 0) {
        ++lit;
        ASSERT_GE(x, 10);  // nothing left of the box
        EXPECT_NEAR(p.g, p.r / 2, 2);  // tinted orange, blended
      }
      if (p.r == 255) ++full;
    }
  EXPECT_GT(lit, 300);
  // Glyph edges blend with the black background; red 255 needs full coverage, so this asks for
  // solid strokes.
  EXPECT_GT(full, 50);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_EQ(layout.lines[0].topLeft, Vec2(10, 10));
  // Bold is wider than regular.
  EXPECT_GT(text->Measure("Hello", {"", 32, true}).width, text->Measure("Hello", font).width);
}

TEST_F(TextTest, LayoutWrapsAndAligns) {
  TextLayoutParams p;
  p.boxTopLeft = {100, 50};
  p.boxSize = {200, 400};
  p.wrap = true;
  p.alignH = TextAlignH::Center;
  p.alignV = TextAlignV::Middle;
  TextLayout layout = text->Layout("the quick brown fox jumps over the lazy dog", font, p);
  ASSERT_GE(layout.lines.size(), 3u);
  int lineHeight = text->LineHeight(font);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const TextLine& l = layout.lines[i];
    EXPECT_LE(l.width, 200) << l.text;
    // The box runs from x = 100 to 300, so its centre is 200.
    EXPECT_NEAR(l.topLeft.x + l.width / 2.0f, 200, 1.0f) << l.text;  // centred
    EXPECT_EQ(l.text.front() != ' ' && l.text.back() != ' ', true) << "'" << l.text << "'";
    if (i > 0) {
      EXPECT_EQ(l.topLeft.y - layout.lines[i - 1].topLeft.y, lineHeight);
    }
  }
  EXPECT_NEAR(layout.lines.front().topLeft.y + layout.height / 2.0f, 250, 1.0f);  // middle

  // Right / bottom, explicit newlines, and a word too long for the box broken by characters.
  p.alignH = TextAlignH::Right;
  p.alignV = TextAlignV::Bottom;
  // The box keeps its top-left at (100, 50), so its right edge is now 220 and its bottom 450.
  p.boxSize = {120, 400};
  layout = text->Layout("a\nabcdefghijklmnopqrstuvwxyz", font, p);
  ASSERT_GE(layout.lines.size(), 3u);
  EXPECT_EQ(layout.lines[0].text, "a");
  for (const TextLine& l : layout.lines) {
    EXPECT_LE(l.width, 120);
    EXPECT_NEAR(l.topLeft.x + l.width, 220, 1.0f);
  }
  EXPECT_NEAR(layout.lines.front().topLeft.y + layout.height, 450, 1.0f);

  // Without wrapping a long line stays one line.
  p.wrap = false;
  EXPECT_EQ(text->Layout("the quick brown fox jumps over the lazy dog", font, p).lines.size(), 1u);
}

TEST_F(TextTest, CacheEvictsLeastRecentlyUsed) {
  TextRenderer small(*device, 2);
  RenderedText a = small.Render("a", font);
  RenderedText b = small.Render("b", font);
  // This hit refreshes a, leaving b as the oldest entry when c needs room in a cache of two.
  EXPECT_EQ(small.Render("a", font).texture, a.texture);  // a is now the most recent
  small.Render("c", font);
  EXPECT_EQ(small.cachedTexts(), 2u);
  EXPECT_TRUE(device->IsValid(a.texture));
  // Eviction also destroys the texture, so a RenderedText kept by a caller can go stale.
  EXPECT_FALSE(device->IsValid(b.texture));
  // Different sizes are different entries.
  EXPECT_NE(small.Render("a", {"", 20}).texture, a.texture);
}

TEST_F(TextTest, MissingFontFallsBackToTheDefaultWithOneLogLine) {
  LogCapture log;
  FontSpec missing{"assets/fonts/NoSuchFont.ttf", 24};
  RenderedText r = text->Render("Hi", missing);
  text->Render("There", missing);
  EXPECT_TRUE(r.texture);
  // The fallback keeps the requested size of 24.
  EXPECT_EQ(text->Measure("Hi", missing), text->Measure("Hi", {"", 24}));
  // Two renders and a measure have used the missing font by now, yet it is reported once.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.Lines()[0].text.find("NoSuchFont.ttf"), std::string::npos);
  // Empty text is nothing, not an error.
  EXPECT_FALSE(text->Render("", font).texture);
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace engine
