// One tracing frame: a finger held on the bowl of a small b, moving along it, in the real
// "Game" scene at 1920 x 1080 on the headless software renderer. Measured: the session's
// input handling alone (ray casts, the radial fill, the completion test), a whole engine
// frame (with drawing), and the LINE-mode step; plus the heap allocations of each frame,
// counted by a replacement operator new. Also reported once: the cost of making the
// catalogues and of building the first letter.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/engine.h"
#include "engine/render/camera.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "game/core/data_manager.h"
#include "game/game.h"
#include "game/tracing/catalogues.h"
#include "game/tracing/curve.h"
#include "game/tracing/game_manager.h"
#include "game/tracing/line.h"
#include "game/tracing/shape.h"
#include "game/tracing/tracing_path.h"

namespace {
std::atomic<long> gAllocations{0};
}

// All kept out of line: inlined into a caller, GCC pairs malloc or free with the other
// side's operator new or delete and warns of a mismatch it can't see is ours on both sides.
[[gnu::noinline]] void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) { return operator new(n); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;
using namespace scrivlet;

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct Session {
  explicit Session(TracingMode mode) {
    Log::SetQuiet(true);
    EngineOptions o;
    o.headless = true;
    o.width = 1920;
    o.height = 1080;
    o.audio = false;
    dir = std::filesystem::temp_directory_path() / "scrivlet-tracing-bench";
    std::filesystem::remove_all(dir);
    o.dataDir = dir.string();
    if (!Engine::Init(o)) return;
    Input::touchSupported = true;
    DataManager::SaveTracingModeValue(static_cast<int>(mode));
    auto t0 = std::chrono::steady_clock::now();
    RegisterGameComponents();
    auto t1 = std::chrono::steady_clock::now();
    cataloguesMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    SelectTracingItem("Lowercase:1");
    SceneManager::LoadScene("Game");
    Engine::Frame(kStep);  // builds the b
    firstLetterMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count();
    for (int i = 0; i < 30; ++i) Engine::Frame(kStep);
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->shape || gm->shape->tracingPaths.size() < 2) return;
    // The stem first, then the finger goes down on the bowl's start.
    Drag(Points(0), true);
    std::vector<Vec2> bowl = Points(1);
    route = Dense(bowl);
    // Back and forth over the first half of the bowl: the stroke stays selected and unfinished.
    route.resize(route.size() / 2);
    Input::Feed::TouchDown(0, Screen(route.front()));
    Engine::Frame(kStep);
    ok = gm->selectedTracingPath.Get() == gm->shape->tracingPaths[1].Get();
  }
  ~Session() {
    Engine::Shutdown();
    ClearTemplateCache();
    std::filesystem::remove_all(dir);
  }

  static std::vector<Vec2> Points(int stroke) {
    std::vector<Vec2> out;
    TracingPath* p = GameManager::instance->shape->tracingPaths[static_cast<size_t>(stroke)].Get();
    for (auto& t : p->curve->points) out.push_back(Vec2(t->position()));
    return out;
  }
  static std::vector<Vec2> Dense(const std::vector<Vec2>& pts) {
    std::vector<Vec2> out{pts.front()};
    for (size_t i = 1; i < pts.size(); ++i)
      for (int k = 1; k <= 6; ++k) out.push_back(pts[i - 1] + (pts[i] - pts[i - 1]) * (k / 6.0f));
    return out;
  }
  static Vec2 Screen(Vec2 w) { return Vec2(Camera::main()->WorldToScreenPoint({w.x, w.y, 0})); }
  static void Drag(const std::vector<Vec2>& pts, bool lift) {
    std::vector<Vec2> r = Dense(pts);
    Input::Feed::TouchDown(0, Screen(r.front()));
    Engine::Frame(kStep);
    for (size_t i = 1; i < r.size(); ++i) {
      Input::Feed::TouchMove(0, Screen(r[i]));
      Engine::Frame(kStep);
    }
    if (lift) {
      Input::Feed::TouchUp(0, Screen(r.back()));
      Engine::Frame(kStep);
    }
  }
  // The next finger position: along the route and back again.
  Vec2 Next() {
    size_t n = route.size();
    size_t k = step % (2 * n - 2);
    ++step;
    return route[k < n ? k : 2 * n - 2 - k];
  }

  std::filesystem::path dir;
  std::vector<Vec2> route;
  size_t step = 0;
  bool ok = false;
  double cataloguesMs = 0, firstLetterMs = 0;
};

// The session's per-frame work alone: input, ray casts, the fill rule, the completion test.
void BM_TracingHandleInput(benchmark::State& state) {
  Session s(TracingMode::FILL);
  if (!s.ok) return state.SkipWithError("the b's bowl could not be picked up");
  GameManager* gm = GameManager::instance;
  long allocations = 0, frames = 0;
  for (auto _ : state) {
    Input::Feed::TouchMove(0, Session::Screen(s.Next()));
    Input::BeginFrame();
    long before = gAllocations.load();
    gm->HandleInput();
    allocations += gAllocations.load() - before;
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["fill"] = gm->session().fillAmount();
  state.counters["catalogues_ms"] = s.cataloguesMs;
  state.counters["first_letter_ms"] = s.firstLetterMs;
}
BENCHMARK(BM_TracingHandleInput)->Unit(benchmark::kMicrosecond);

// A whole frame while tracing, drawing included (the fill changes every frame).
void BM_TracingFrame(benchmark::State& state) {
  Session s(TracingMode::FILL);
  if (!s.ok) return state.SkipWithError("the b's bowl could not be picked up");
  long allocations = 0, frames = 0;
  for (auto _ : state) {
    Input::Feed::TouchMove(0, Session::Screen(s.Next()));
    long before = gAllocations.load();
    Engine::Frame(kStep);
    allocations += gAllocations.load() - before;
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_TracingFrame)->Unit(benchmark::kMillisecond);

// The same frame drawn whole, as after a resize or a screenshot: every batch at 1080p.
void BM_TracingFrameFullRedraw(benchmark::State& state) {
  Session s(TracingMode::FILL);
  if (!s.ok) return state.SkipWithError("the b's bowl could not be picked up");
  for (auto _ : state) {
    Input::Feed::TouchMove(0, Session::Screen(s.Next()));
    Engine::RequestRedraw();
    Engine::Frame(kStep);
  }
}
BENCHMARK(BM_TracingFrameFullRedraw)->Unit(benchmark::kMillisecond);

// An ink frame: the finger draws the line on. Only the line should be damage; whatever else
// still moves on the level (a pulsing decoration, the clock) shows in damaged_px/frame.
void BM_TracingInkOnlyFrame(benchmark::State& state) {
  Session s(TracingMode::LINE);
  if (!s.ok) return state.SkipWithError("the b's bowl could not be picked up");
  GameManager* gm = GameManager::instance;
  long frames = 0, damaged = 0;
  for (auto _ : state) {
    Input::Feed::TouchMove(0, Session::Screen(s.Next()));
    Engine::Frame(kStep);
    damaged += SceneRenderer::lastFrame().damagedPixels;
    if (++frames % 200 == 0)
      if (TracingPath* p = gm->selectedTracingPath.Get(); p && p->line) p->line->Reset();
  }
  state.counters["damaged_px/frame"] = static_cast<double>(damaged) / static_cast<double>(frames);
}
BENCHMARK(BM_TracingInkOnlyFrame)->Unit(benchmark::kMillisecond);

// LINE mode: the finger's point is appended to the stroke's line and the line re-smoothed.
void BM_TracingHandleInputLine(benchmark::State& state) {
  Session s(TracingMode::LINE);
  if (!s.ok) return state.SkipWithError("the b's bowl could not be picked up");
  GameManager* gm = GameManager::instance;
  long allocations = 0, frames = 0;
  for (auto _ : state) {
    Input::Feed::TouchMove(0, Session::Screen(s.Next()));
    Input::BeginFrame();
    long before = gAllocations.load();
    gm->HandleInput();
    allocations += gAllocations.load() - before;
    ++frames;
    // Keep the line at a child's stroke length: start it again now and then.
    if (frames % 200 == 0)
      if (TracingPath* p = gm->selectedTracingPath.Get(); p && p->line) p->line->Reset();
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_TracingHandleInputLine)->Unit(benchmark::kMicrosecond);

}  // namespace
