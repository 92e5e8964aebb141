// Cost of the routine phase: 2000 routines each awaiting the next frame in a loop, and
// 2000 waiting on a timer that has not elapsed (the scheduler only checks them).
#include <benchmark/benchmark.h>

#include "engine/core/time.h"
#include "engine/routine/scheduler.h"

namespace {

using engine::Routine;
using engine::Scheduler;
using engine::Time;
using engine::Wait;

// Adds to the counter only after the await, so a routine that is started but never resumed counts
// nothing. That makes the counter usable as proof of resumption.
Routine EveryFrame(long* ticks) {
  for (;;) {
    co_await Wait::NextFrame();
    ++*ticks;
  }
}

// At a sixtieth of a second per iteration, 1e6 seconds is about 60 million iterations away, so the
// timer stays pending for the measurement.
Routine Sleeping() {
  for (;;) co_await Wait::Seconds(1e6f);
}

void BM_RunFrame_NextFrameLoop(benchmark::State& state) {
  Time::Reset();
  Scheduler s;
  long ticks = 0;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) s.Start({static_cast<uint32_t>(i + 1), 1}, EveryFrame(&ticks));
  for (auto _ : state) {
    Time::Advance(1.0f / 60.0f);
    s.RunFrame();
    s.RunEndOfFrame();
  }
  // Ten iterations with n = 2000 must give exactly 20000 ticks; a skipped or doubled resumption
  // fails the run instead of yielding a misleading time.
  if (ticks != static_cast<long>(state.iterations()) * n) state.SkipWithError("routines missed a frame");
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RunFrame_NextFrameLoop)->Arg(2000);

void BM_RunFrame_Waiting(benchmark::State& state) {
  Time::Reset();
  Scheduler s;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) s.Start({}, Sleeping());
  for (auto _ : state) {
    Time::Advance(1.0f / 60.0f);
    s.RunFrame();
    s.RunEndOfFrame();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RunFrame_Waiting)->Arg(2000);

void BM_StartAndStopAll(benchmark::State& state) {
  Time::Reset();
  Scheduler s;
  long ticks = 0;
  const engine::ObjectId owner{1, 1};
  for (auto _ : state) {
    for (int i = 0; i < 2000; ++i) s.Start(owner, EveryFrame(&ticks));
    // One shared owner lets a single call end the whole batch, so the routine count doesn't grow
    // from one iteration to the next.
    s.StopAll(owner);
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_StartAndStopAll);

}  // namespace
