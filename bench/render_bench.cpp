// Frame cost of the software renderer at 1920 x 1080: textured quads, filled images, thick
// lines and text, the mix a busy game screen draws.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/fill_geometry.h"
#include "engine/render/line_mesh.h"
#include "engine/render/render_device.h"
#include "engine/render/text.h"

namespace {

using namespace engine;

constexpr int kWidth = 1920, kHeight = 1080;

// A soft disc with a rim, so blending does real work.
std::vector<uint8_t> DiscPixels(int size) {
  // Four bytes a pixel: red, green, blue and alpha. The size is widened before multiplying, so the
  // product is not computed in int.
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The half pixel samples at pixel centres, giving offsets just inside -0.5 to 0.5. At size
      // 96 red and green therefore run from 2 to 253 and can't overflow a byte.
      float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
      float d = std::sqrt(dx * dx + dy * dy);
      uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = static_cast<uint8_t>(128 + 127 * dx * 2);
      p[1] = static_cast<uint8_t>(128 + 127 * dy * 2);
      p[2] = 200;
      // Opaque up to a radius of 0.45, then fading to nothing at 0.5: a distance of 0.475 gives an
      // alpha of about 127.
      p[3] = d < 0.45f ? 255 : d < 0.5f ? static_cast<uint8_t>((0.5f - d) / 0.05f * 255) : 0;
    }
  return px;
}

// Builds the texture and meshes once, so that Frame times drawing and not geometry; only the
// labels are prepared anew each frame. `text` is built on `*device`, so `device` is declared first
// and destroyed last.
struct Scene {
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<TextRenderer> text;
  TextureHandle disc;
  Mesh quads, fills, lines;
  int discSize = 96;

  explicit Scene(float drawScale) {
    device = RenderDevice::CreateOffscreen(kWidth, kHeight);
    text = std::make_unique<TextRenderer>(*device);
    auto px = DiscPixels(discSize);
    disc = device->CreateTexture(discSize, discSize, px);
    // 300 quads on a grid, drawn at drawScale of their texture size.
    float s = discSize * drawScale;
    // 20 columns by 15 rows, the last quad at (1805, 980). At scale 1 the 96 px quads overlap
    // slightly and fit the screen; at 1.5 they are 144 px, overlap more and run past the right and
    // bottom edges. Every third one is translucent.
    for (int i = 0; i < 300; ++i) {
      float x = static_cast<float>((i % 20) * 95), y = static_cast<float>((i / 20) * 70);
      AppendQuad(quads, {x, y, s, s}, UvRect{{0, 0}, {1, 1}}, Color(1, 1, 1, i % 3 == 0 ? 0.7f : 1.0f));
    }
    // 20 filled images across the methods.
    for (int i = 0; i < 20; ++i) {
      // As 5 and 4 share no factor, the 20 images pair each of the five methods with each value of
      // i % 4 exactly once. The last field rises from 0.15 to 0.91.
      FillSettings f{static_cast<FillMethod>(i % 5), i % 4, i % 2 == 0, 0.15f + 0.04f * i};
      AppendFilledQuad(fills, {100.0f + i * 85, 900, 80, 80}, UvRect{{0, 0}, {1, 1}}, f);
    }
    // A few drawn lines, 25 px thick, 200 points each.
    for (int l = 0; l < 4; ++l) {
      std::vector<Vec2> pts;
      for (int k = 0; k < 200; ++k)
        pts.push_back({100.0f + k * 8.5f, 200.0f + l * 180 + 60 * std::sin(k * 0.08f + l)});
      LineStyle style;
      style.width = 25;
      // The points are already in pixels, so one unit is one pixel.
      style.unitsPerPixel = 1;
      style.gradient = Gradient::TwoColors(Color(1, 0.3f, 0.2f), Color(0.2f, 0.4f, 1));
      AppendLineMesh(lines, pts, style);
    }
  }

  // One bit for each part, so they can be combined; kAll is their sum, 1 + 2 + 4 + 8. A new part
  // takes 16 and raises kAll to 31.
  enum Parts { kQuads = 1, kFills = 2, kLines = 4, kTexts = 8, kAll = 15 };
  // Clearing and presenting happen whatever `parts` holds, so their cost is in every figure.
  void Frame(int parts = kAll) {
    device->Clear(Color(0.95f, 0.93f, 0.85f));
    if (parts & kQuads) device->DrawMesh(disc, quads);
    if (parts & kFills) device->DrawMesh(disc, fills);
    // The empty handle draws the lines without the disc texture.
    if (parts & kLines) device->DrawMesh({}, lines);
    // With the bit for texts unset the condition fails at once and no label is drawn.
    for (int i = 0; i < 20 && (parts & kTexts); ++i) {
      TextLayoutParams p;
      p.boxTopLeft = {static_cast<float>(40 + (i % 5) * 370), static_cast<float>(40 + (i / 5) * 240)};
      p.boxSize = {360, 60};
      p.alignH = TextAlignH::Center;
      text->Draw("Label number " + std::to_string(i), {"", 40}, p, Color(0.1f, 0.1f, 0.3f));
    }
    device->Present();
  }
};

void BM_FrameUnscaled(benchmark::State& state) {
  Log::SetQuiet(true);
  Scene scene(1.0f);
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_FrameUnscaled)->Unit(benchmark::kMillisecond);

// The same frame with the quads drawn 1.5 times their texture size (what pre-scaling saves).
void BM_FrameScaledQuads(benchmark::State& state) {
  Log::SetQuiet(true);
  Scene scene(1.5f);
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_FrameScaledQuads)->Unit(benchmark::kMillisecond);

// One part at a time over a cleared frame: 1 quads, 2 fills, 4 lines, 8 texts, 0 clear only.
void BM_FramePart(benchmark::State& state) {
  Log::SetQuiet(true);
  Scene scene(1.0f);
  // The run with 0 is the baseline: subtract it from the others to get the cost of a part alone.
  for (auto _ : state) scene.Frame(static_cast<int>(state.range(0)));
}
BENCHMARK(BM_FramePart)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_ReadPixels(benchmark::State& state) {
  Scene scene(1.0f);
  // Draws one frame first, so that there is a finished picture to read back.
  scene.Frame();
  for (auto _ : state) benchmark::DoNotOptimize(scene.device->ReadPixels());
}
BENCHMARK(BM_ReadPixels)->Unit(benchmark::kMillisecond);

void BM_LineMeshBuild(benchmark::State& state) {
  std::vector<Vec2> pts;
  for (int k = 0; k < 200; ++k) pts.push_back({k * 0.05f, std::sin(k * 0.1f)});
  LineStyle style;
  style.width = 0.3f;
  // At 0.01 units to a pixel the width of 0.3 is 30 pixels, close to the 25 px lines of the frame
  // benchmarks.
  style.unitsPerPixel = 0.01f;
  Mesh m;
  for (auto _ : state) {
    // AppendLineMesh adds to the mesh, so without this each iteration would work on a larger one.
    m.Clear();
    AppendLineMesh(m, pts, style);
    benchmark::DoNotOptimize(m.vertices.data());
  }
}
BENCHMARK(BM_LineMeshBuild)->Unit(benchmark::kMicrosecond);

void BM_FilledImageBuild(benchmark::State& state) {
  Mesh m;
  float a = 0;
  for (auto _ : state) {
    m.Clear();
    // The fill amount changes each iteration and goes back to 0.01 once past 0.99, after about 77
    // steps, so the timing averages many fill angles and not a single one.
    a = a > 0.99f ? 0.01f : a + 0.013f;
    AppendFilledQuad(m, {0, 0, 1, 1}, UvRect{}, {FillMethod::Radial360, 0, true, a});
    benchmark::DoNotOptimize(m.vertices.data());
  }
}
BENCHMARK(BM_FilledImageBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
