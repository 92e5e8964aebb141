#include "engine/render/render_device.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/render/fill_geometry.h"
#include "tests/support/headless.h"

namespace engine {
namespace {

// A quad in pixel coordinates (y down) covering [x0, x1) x [y0, y1).
Mesh PixelQuad(float x0, float y0, float x1, float y1, Color c = Color::White()) {
  Mesh m;
  AppendQuad(m, {x0, y0, x1 - x0, y1 - y0}, UvRect{{0, 0}, {1, 1}}, c);
  return m;
}

bool Mentions(const LogCapture& log, LogLevel level, const std::string& part) {
  for (const LogLine& l : log.Lines())
    if (l.level == level && l.text.find(part) != std::string::npos) return true;
  return false;
}

class RenderDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = RenderDevice::CreateOffscreen(64, 48);
    ASSERT_TRUE(device);
    device->Clear(Color::Black());
  }
  std::string TempPath(const std::string& name) { return (temp.path() / name).string(); }
  testsupport::TempDir temp{"render"};
  std::unique_ptr<RenderDevice> device;
};

TEST_F(RenderDeviceTest, MissingPngGivesOnePlaceholderAndOneLogLine) {
  LogCapture log;
  TextureHandle a = device->LoadTexture("assets/images/does-not-exist.png");
  TextureHandle b = device->LoadTexture("assets/images/does-not-exist.png");
  EXPECT_EQ(a, device->PlaceholderTexture());
  EXPECT_EQ(b, a);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_TRUE(Mentions(log, LogLevel::Error, "does-not-exist.png"));
  // The placeholder is visible: magenta.
  device->DrawMesh(a, PixelQuad(0, 0, 64, 48));
  EXPECT_EQ(device->ReadPixels().At(30, 20), (Rgba8{255, 0, 255, 255}));
  // A broken file is no better than a missing one.
  std::string broken = TempPath("broken.png");
  { FILE* f = fopen(broken.c_str(), "wb"); fputs("not a png", f); fclose(f); }
  EXPECT_EQ(device->LoadTexture(broken), device->PlaceholderTexture());
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(RenderDeviceTest, PixelsTexturesAndPngRoundTrip) {
  // A 2x2 texture drawn 1:1, each texel to one pixel.
  const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  TextureHandle t = device->CreateTexture(2, 2, px);
  ASSERT_NE(t, device->PlaceholderTexture());
  EXPECT_EQ(device->SizeOf(t), (TextureSize{2, 2}));
  device->DrawMesh(t, PixelQuad(10, 10, 12, 12));
  PixelImage img = device->ReadPixels();
  EXPECT_EQ(img.At(10, 10), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(img.At(11, 10), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(img.At(10, 11), (Rgba8{0, 0, 255, 255}));
  EXPECT_NEAR(img.At(11, 11).r, 128, 2);  // half-transparent white blended over black
  EXPECT_EQ(img.At(20, 20), (Rgba8{0, 0, 0, 255}));

  // Save, load back through the file cache, draw again.
  std::string path = TempPath("frame.png");
  ASSERT_TRUE(device->SaveScreenshot(path));
  TextureHandle loaded = device->LoadTexture(path);
  ASSERT_NE(loaded, device->PlaceholderTexture());
  EXPECT_EQ(device->LoadTexture(path), loaded);
  EXPECT_EQ(device->SizeOf(loaded), (TextureSize{64, 48}));
  device->Clear(Color::White());
  device->DrawMesh(loaded, PixelQuad(0, 0, 64, 48));
  EXPECT_EQ(device->ReadPixels().At(11, 10), (Rgba8{0, 255, 0, 255}));

  // Wrong buffer sizes are refused with a log line.
  LogCapture log;
  EXPECT_EQ(device->CreateTexture(4, 4, std::span<const uint8_t>(px, 16)), device->PlaceholderTexture());
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(RenderDeviceTest, VertexColoursTintAndClipRectLimits) {
  device->DrawMesh(device->WhiteTexture(), PixelQuad(0, 0, 64, 48, Color(0, 1, 0)), PixelRect{8, 8, 16, 16});
  PixelImage img = device->ReadPixels();
  EXPECT_EQ(img.At(10, 10), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(img.At(23, 23), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(img.At(24, 10), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(img.At(4, 4), (Rgba8{0, 0, 0, 255}));
  // No clip afterwards: the whole screen.
  device->DrawMesh({}, PixelQuad(0, 0, 64, 48, Color(1, 0, 0, 0.5f)));
  EXPECT_NEAR(device->ReadPixels().At(4, 4).r, 128, 2);
}

TEST_F(RenderDeviceTest, RenderTargetMakesASpriteAtLoadTime) {
  TextureHandle target = device->CreateRenderTarget(16, 16);
  ASSERT_TRUE(target);
  ASSERT_TRUE(device->SetRenderTarget(target));
  device->Clear(Color(1, 1, 1, 0));
  device->DrawMesh({}, PixelQuad(0, 0, 8, 16, Color(1, 1, 0)));
  PixelImage inside = device->ReadPixels();
  EXPECT_EQ(inside.width, 16);
  EXPECT_EQ(inside.At(2, 2).a, 255);
  EXPECT_EQ(inside.At(12, 2).a, 0);
  ASSERT_TRUE(device->SetRenderTarget({}));
  // Drawn on the screen: yellow on the left half, the black background shows on the right.
  device->DrawMesh(target, PixelQuad(0, 0, 32, 32));
  PixelImage img = device->ReadPixels();
  EXPECT_EQ(img.width, 64);
  EXPECT_EQ(img.At(4, 4), (Rgba8{255, 255, 0, 255}));
  EXPECT_EQ(img.At(28, 4), (Rgba8{0, 0, 0, 255}));
  // A plain texture is not a target; the screen stays bound.
  LogCapture log;
  EXPECT_FALSE(device->SetRenderTarget(device->WhiteTexture()));
  EXPECT_FALSE(device->renderTarget());
  device->DestroyTexture(target);
  EXPECT_FALSE(device->IsValid(target));
  device->DrawMesh(target, PixelQuad(0, 0, 64, 48));  // draws nothing, no crash
}

TEST_F(RenderDeviceTest, BadIndicesAreRefused) {
  LogCapture log;
  Mesh m = PixelQuad(0, 0, 64, 48);
  m.indices.push_back(0);
  m.indices.push_back(1);
  m.indices.push_back(99);
  device->DrawMesh({}, m);
  EXPECT_TRUE(Mentions(log, LogLevel::Error, "out of range"));
  EXPECT_EQ(device->ReadPixels().At(4, 4), (Rgba8{0, 0, 0, 255}));
}

TEST_F(RenderDeviceTest, FileTexturesAreFreedWithTheirLastUser) {
  device->Clear(Color(0, 1, 0));
  std::string path = TempPath("green.png");
  ASSERT_TRUE(device->SaveScreenshot(path));
  int before = device->TextureCount();
  TextureHandle first = device->LoadTexture(path);
  TextureHandle second = device->LoadTexture(path);
  ASSERT_EQ(first, second);
  EXPECT_EQ(device->TextureCount(), before + 1);
  device->ReleaseTexture(first);
  EXPECT_TRUE(device->IsValid(second)) << "freed while a user is left";
  device->ReleaseTexture(second);
  EXPECT_FALSE(device->IsValid(second));
  EXPECT_EQ(device->TextureCount(), before);
  device->ReleaseTexture(second);  // once too often: nothing happens
  // Loaded again from the file, under a new handle.
  TextureHandle again = device->LoadTexture(path);
  EXPECT_TRUE(device->IsValid(again));
  EXPECT_NE(again, first);
  // Made textures and the placeholder are not counted.
  device->ReleaseTexture(device->PlaceholderTexture());
  EXPECT_TRUE(device->IsValid(device->PlaceholderTexture()));
}

TEST_F(RenderDeviceTest, QuadsCopiedAndTrianglesInOneCallKeepTheirOrder) {
  const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  TextureHandle t = device->CreateTexture(2, 2, white);
  // Upright red, then a diamond of green over it (triangles), then upright blue over both.
  Mesh m = PixelQuad(0, 0, 40, 40, Color(1, 0, 0));
  int d = static_cast<int>(m.vertices.size());
  for (Vec2 p : {Vec2{20, 0}, Vec2{40, 20}, Vec2{20, 40}, Vec2{0, 20}})
    m.vertices.push_back({p, Color(0, 1, 0), {0.5f, 0.5f}});
  m.Triangle(d, d + 1, d + 2);
  m.Triangle(d, d + 2, d + 3);
  AppendMesh(m, PixelQuad(15, 15, 25, 25, Color(0, 0, 1)));
  device->DrawMesh(t, m);
  PixelImage img = device->ReadPixels();
  EXPECT_EQ(img.At(2, 2), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(img.At(20, 8), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(img.At(20, 20), (Rgba8{0, 0, 255, 255}));
}

// A picture with detail in every texel and every channel (alpha too), so a scaled copy
// sampled half a texel off, or with its channels swapped, shows.
std::string WritePatternPng(const std::string& path, int w, int h) {
  PixelImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x * 37 + y * 11);
      p[1] = static_cast<uint8_t>((x ^ y) * 29);
      p[2] = static_cast<uint8_t>(255 - x * 7);
      p[3] = static_cast<uint8_t>(128 + ((x + y) % 3) * 60);
    }
  EXPECT_TRUE(RenderDevice::SavePng(img, path));
  return path;
}

TEST_F(RenderDeviceTest, APictureDrawnSmallerKeepsOnlyThatSizeAndLooksTheSame) {
  const std::string a = WritePatternPng(TempPath("a.png"), 40, 30);
  std::filesystem::copy_file(a, TempPath("b.png"));
  // The reference: decoded whole (drawn at its size first), then drawn scaled.
  TextureHandle whole = device->LoadTexture(a);
  device->DrawMesh(whole, PixelQuad(0, 0, 40, 30));
  EXPECT_EQ(device->StoredSizeOf(whole), (TextureSize{40, 30}));
  auto drawScaled = [&](TextureHandle t) {
    device->Clear(Color::Black());
    device->DrawMesh(t, PixelQuad(5, 5, 29, 23));
    return device->ReadPixels();
  };
  PixelImage expected = drawScaled(whole);

  // Not decoded until drawn; then kept at the drawn size only, looking the same, also
  // when only part of it is redrawn.
  TextureHandle small = device->LoadTexture(TempPath("b.png"));
  EXPECT_EQ(device->SizeOf(small), (TextureSize{40, 30}));
  EXPECT_EQ(device->StoredSizeOf(small), (TextureSize{0, 0}));
  EXPECT_EQ(drawScaled(small).rgba, expected.rgba);
  EXPECT_EQ(device->StoredSizeOf(small), (TextureSize{24, 18}));
  EXPECT_EQ(device->StretchCacheBytes(), 24u * 18 * 4) << "the reference's stretch only";
  device->Clear(Color::Black());
  device->DrawMesh(small, PixelQuad(5, 5, 29, 23), PixelRect{10, 8, 7, 9});
  device->DrawMesh(whole, PixelQuad(5, 5, 29, 23), PixelRect{0, 0, 64, 8});
  PixelImage parts = device->ReadPixels();
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      if ((x >= 10 && x < 17 && y >= 8 && y < 17) || y < 8) {
        ASSERT_EQ(parts.At(x, y), expected.At(x, y)) << x << "," << y;
      }

  // Asked for more than that (a larger size, a part of it): decoded whole again.
  device->Clear(Color::Black());
  device->DrawMesh(small, PixelQuad(0, 0, 40, 30));
  EXPECT_EQ(device->StoredSizeOf(small), (TextureSize{40, 30}));
  EXPECT_EQ(drawScaled(small).rgba, expected.rgba);
}

TEST_F(RenderDeviceTest, APngBrokenPastItsHeaderDrawsThePlaceholderWithOneLogLine) {
  const std::string good = WritePatternPng(TempPath("good.png"), 40, 30);
  std::string bytes(48, '\0');
  FILE* in = fopen(good.c_str(), "rb");
  ASSERT_TRUE(in);
  ASSERT_EQ(fread(bytes.data(), 1, bytes.size(), in), bytes.size());
  fclose(in);
  std::string cut = TempPath("cut.png");
  FILE* out = fopen(cut.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), out);
  fclose(out);

  LogCapture log;
  TextureHandle t = device->LoadTexture(cut);
  EXPECT_EQ(device->SizeOf(t), (TextureSize{40, 30}));  // the header is all that was read
  for (int i = 0; i < 2; ++i) {
    device->DrawMesh(t, PixelQuad(0, 0, 20, 15));
    device->DrawMesh(t, PixelQuad(0, 0, 64, 48));
  }
  EXPECT_EQ(device->ReadPixels().At(30, 20), (Rgba8{255, 0, 255, 255}));
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(Mentions(log, LogLevel::Error, "cut.png"));
}

TEST_F(RenderDeviceTest, APaintedTextureIsPaintedOnceWhenFirstDrawn) {
  int painted = 0;
  auto paintRed = [&painted](int w, int h) {
    return [&painted, w, h] {
      ++painted;
      PixelImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255)};
      for (size_t i = 1; i < img.rgba.size(); i += 4) img.rgba[i] = img.rgba[i + 1] = 0;
      return img;
    };
  };
  TextureHandle t = device->CreateTextureOnFirstDraw(8, 8, paintRed(8, 8));
  EXPECT_EQ(device->SizeOf(t), (TextureSize{8, 8}));
  EXPECT_EQ(painted, 0);
  device->DrawMesh(t, PixelQuad(0, 0, 8, 8));
  device->DrawMesh(t, PixelQuad(8, 0, 24, 16));
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(device->ReadPixels().At(12, 4), (Rgba8{255, 0, 0, 255}));

  // Pixels of another size than promised: the placeholder, with one log line.
  LogCapture log;
  TextureHandle wrong = device->CreateTextureOnFirstDraw(8, 8, paintRed(4, 4));
  device->DrawMesh(wrong, PixelQuad(30, 0, 38, 8));
  device->DrawMesh(wrong, PixelQuad(30, 0, 38, 8));
  EXPECT_EQ(device->ReadPixels().At(33, 4), (Rgba8{255, 0, 255, 255}));
  EXPECT_EQ(log.Lines().size(), 1u);
  device->DestroyTexture(wrong);
  EXPECT_FALSE(device->IsValid(wrong));
}

TEST_F(RenderDeviceTest, AScaledCopyOfAGrowingPictureReplacesItsOlderSizes) {
  const std::string path = WritePatternPng(TempPath("logo.png"), 40, 30);
  TextureHandle t = device->LoadTexture(path);
  device->DrawMesh(t, PixelQuad(0, 0, 40, 30));
  size_t largest = 0;
  for (int w = 20; w < 60; ++w) {  // a tween: another size every frame
    int h = w * 3 / 4;
    device->Clear(Color::Black());
    device->DrawMesh(t, PixelQuad(0, 0, static_cast<float>(w), static_cast<float>(h)));
    if (w != 40) largest = std::max(largest, static_cast<size_t>(w) * h * 4);
    device->Present();
    EXPECT_LE(device->StretchCacheBytes(), largest) << "at width " << w;
  }
  // Two sizes drawn in the same frame are both kept (the last frame's is not).
  device->DrawMesh(t, PixelQuad(0, 0, 20, 15));
  device->DrawMesh(t, PixelQuad(0, 0, 24, 18));
  EXPECT_EQ(device->StretchCacheBytes(), (20u * 15 + 24 * 18) * 4);
}

}  // namespace
}  // namespace engine
