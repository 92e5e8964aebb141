// The gallery scene at 1920 x 1080 on the headless software renderer: the cost of a frame
// that is drawn (a redraw is forced every iteration), of the scene renderer alone, and of a
// still frame that is built, found unchanged and skipped.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/engine.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

struct Gallery {
  Gallery() {
    Log::SetQuiet(true);
    EngineOptions o;
    o.headless = true;
    o.width = 1920;
    o.height = 1080;
    o.audio = false;
    o.dataDir = (std::filesystem::temp_directory_path() / "scrivlet-gallery-bench").string();
    ok = Engine::Init(o) && SceneManager::LoadScene("Gallery");
    // The opening particle puff would make every frame different: measure the still gallery.
    if (ok)
      if (SceneObject* puff = SceneManager::Find("Particles")) puff->SetActive(false);
    for (int i = 0; i < 3 && ok; ++i) Engine::Frame(1.0f / 60);
  }
  ~Gallery() { Engine::Shutdown(); }
  bool ok = false;
};

void Counters(benchmark::State& state) {
  const RenderFrameStats& s = SceneRenderer::lastFrame();
  state.counters["batches"] = s.batches;
  state.counters["triangles"] = s.triangles;
}

void BM_GalleryFrameDrawn(benchmark::State& state) {
  Gallery g;
  if (!g.ok) return state.SkipWithError("the gallery did not load");
  for (auto _ : state) {
    Engine::RequestRedraw();
    Engine::Frame(1.0f / 60);
  }
  Counters(state);
}
BENCHMARK(BM_GalleryFrameDrawn)->Unit(benchmark::kMillisecond);

void BM_GallerySceneRendererOnly(benchmark::State& state) {
  Gallery g;
  if (!g.ok) return state.SkipWithError("the gallery did not load");
  for (auto _ : state) benchmark::DoNotOptimize(SceneRenderer::DrawFrame(true));
  Counters(state);
}
BENCHMARK(BM_GallerySceneRendererOnly)->Unit(benchmark::kMillisecond);

void BM_GalleryStillFrameSkipped(benchmark::State& state) {
  Gallery g;
  if (!g.ok) return state.SkipWithError("the gallery did not load");
  long drawn = Engine::drawnFrames();
  for (auto _ : state) Engine::Frame(1.0f / 60);
  if (Engine::drawnFrames() != drawn) state.SkipWithError("a still frame was redrawn");
  Counters(state);
}
BENCHMARK(BM_GalleryStillFrameSkipped)->Unit(benchmark::kMicrosecond);

}  // namespace
