#pragma once
// The level clock: ticks every 0.01 s of game time while running and not paused, shows
// whole seconds and feeds the star bar.
//
// It counts whole ticks and derives the seconds from the count: a float sum of 0.01 steps
// drifts (a thousand of them add up to a little more than 10), and a level finished at
// exactly its star period must still rate three stars.
#include "engine/render/graphic.h"
#include "engine/scene/component.h"
#include "game/rating/progress.h"

namespace scrivlet {

class Timer : public engine::Component {
 public:
  static inline Timer* instance = nullptr;
  static constexpr int kTicksPerSecond = 100;

  engine::Ref<engine::Text> uiText;
  int timeInSeconds = 0;
  bool isPaused = false;
  engine::Ref<Progress> progress;
  bool isRunning = false;
  bool runOnStart = false;
  float timeCounter = 0;  // seconds counted: ticks / kTicksPerSecond, never summed
  float sleepTime = 1.0f / kTicksPerSecond;
  int ticks = 0;          // ticks counted since the last Run

  template <class V>
  void Fields(V& v) {
    v("uiText", uiText);
    v("progress", progress);
    v("runOnStart", runOnStart);
  }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Run();
  void Pause() { isPaused = true; }
  void Resume() { isPaused = false; }
  void Stop();
  void Reset();
  void Wait();
  static std::string GetNumberWithZeroFormat(int number);
};

}  // namespace scrivlet
