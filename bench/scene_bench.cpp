// One frame of a scene with 2,000 objects, each with one trivial component and one
// running routine.
#include <benchmark/benchmark.h>

#include "engine/core/time.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {
struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += Time::deltaTime; }
};

// Runs after Update in the same frame and halves the angle, which therefore settles near one
// deltaTime instead of growing. The Ref is tested after each await because the component may be
// gone by then.
Routine Pulse(Ref<Spinner> s) {
  for (;;) {
    co_await Wait::NextFrame();
    if (s) s->angle *= 0.5f;
  }
}

void BM_SceneFrame2000(benchmark::State& state) {
  // Scene and main scheduler outlive one benchmark run, so objects left from before are dropped
  // here, and both are emptied at the end.
  SceneManager::Shutdown();
  Time::Reset();
  for (int i = 0; i < 2000; ++i) {
    auto* o = SceneObject::Create("o" + std::to_string(i));
    auto* s = o->AddComponent<Spinner>();
    s->StartRoutine(Pulse(Ref<Spinner>(s)));
  }
  for (auto _ : state) {
    Time::Advance(1.0f / 60);
    SceneManager::RunUpdate();
    Scheduler::Main().RunFrame();
    SceneManager::RunLateUpdate();
    Scheduler::Main().RunEndOfFrame();
    SceneManager::RunEndOfFrame();
  }
  SceneManager::Shutdown();
  Scheduler::Main().Clear();
}
BENCHMARK(BM_SceneFrame2000)->Unit(benchmark::kMicrosecond);
}  // namespace
