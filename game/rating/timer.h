#pragma once
// The level clock: ticks every 0.01 s of game time while running and not paused, shows
// whole seconds and feeds the star bar.
#include "engine/render/graphic.h"
#include "engine/scene/component.h"
#include "game/core/stars_number.h"

namespace scrivlet {

class Progress;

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

// The star bar: three stars and a draining bar; the current rating of a timed level.
class Progress : public engine::Component {
 public:
  static inline Progress* instance = nullptr;

  engine::Asset<engine::Sprite> starOff, starOn;
  bool dropedStar[3] = {false, false, false};
  std::vector<engine::Ref<engine::Image>> levelStars;
  engine::Ref<engine::Image> progressImage;
  StarsNumber starsNumber = StarsNumber::THREE;
  engine::Ref<engine::Transform> topCanvas;

  template <class V>
  void Fields(V& v) {
    v("starOff", starOff);
    v("starOn", starOn);
    v("levelStars", levelStars);
    v("progressImage", progressImage);
    v("topCanvas", topCanvas);
  }

  void Awake() override;
  void OnDestroy() override;
  void SetProgress(float currentTime);
  void SetProgressTrace(float currentTime);
  // The rating step for a star period of `period` seconds.
  void ApplyRating(float currentTime, int period);
  void DropThirdStar() { Drop(2); }
  void DropSecondStar() { Drop(1); }
  void DropFirstStar() { Drop(0); }
  void ResetDropFlags() { dropedStar[0] = dropedStar[1] = dropedStar[2] = false; }

 private:
  void Drop(int index);
};

}  // namespace scrivlet
