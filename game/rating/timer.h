#pragma once
// The level clock: ticks every 0.01 s of game time while running and not paused, shows
// whole seconds and feeds the star bar.
#include "engine/render/graphic.h"
#include "engine/scene/component.h"
#include "game/rating/progress.h"

namespace scrivlet {

class Timer : public engine::Component {
 public:
  static inline Timer* instance = nullptr;

  engine::Ref<engine::Text> uiText;
  int timeInSeconds = 0;
  bool isPaused = false;
  engine::Ref<Progress> progress;
  bool isRunning = false;
  bool runOnStart = false;
  float timeCounter = 0;
  float sleepTime = 0.01f;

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
