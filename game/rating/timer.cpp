#include "game/rating/timer.h"

#include "engine/scene/scene.h"
#include "game/core/colors.h"
#include "game/core/game_mode_manager.h"
#include "game/tracing/shapes_manager.h"

namespace scrivlet {

using namespace engine;

void Timer::Awake() {
  if (!instance) instance = this;
}
void Timer::OnDestroy() {
  if (instance == this) instance = nullptr;
}
void Timer::Start() {
  if (!uiText) uiText = Ref<Text>(GetComponent<Text>());
  if (runOnStart) Run();
}

void Timer::Run() {
  if (isRunning) return;
  isPaused = false;
  timeCounter = 0;
  sleepTime = 0.01f;
  isRunning = true;
  timeInSeconds = 0;
  if (progress) progress->ResetDropFlags();
  InvokeRepeating("Wait", [this] { Wait(); }, 0, sleepTime);
}

void Timer::Stop() {
  if (!isRunning) return;
  isRunning = false;
  CancelInvoke("Wait");
}

void Timer::Reset() {
  if (isRunning) Stop();
  Run();
}

void Timer::Wait() {
  if (isPaused) return;
  timeCounter += sleepTime;
  timeInSeconds = static_cast<int>(timeCounter);
  if (uiText) uiText->SetText(std::to_string(timeInSeconds));
  if (progress) progress->SetProgress(timeCounter);
}

std::string Timer::GetNumberWithZeroFormat(int n) { return n <= 9 ? "0" + std::to_string(n) : std::to_string(n); }

void Progress::Awake() {
  if (!instance) instance = this;
  if (!topCanvas)
    if (SceneObject* t = SceneManager::Find("TopCanvas")) topCanvas = Ref<Transform>(t->transform());
  if (!progressImage) progressImage = Ref<Image>(GetComponent<Image>());
  ResetDropFlags();
}
void Progress::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Progress::SetProgress(float t) {
  if (GameModeManager::currentGameMode == GameMode::TRACING) SetProgressTrace(t);
}

void Progress::SetProgressTrace(float t) {
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  ShapesManager::Shape* s = m ? m->GetCurrentShape() : nullptr;
  if (s) ApplyRating(t, s->starsTimePeriod);
}

void Progress::ApplyRating(float t, int P) {
  int threeP = 3 * P;
  if (progressImage) progressImage->SetFillAmount(threeP > 0 ? 1 - t / static_cast<float>(threeP) : 0);
  auto show = [&](size_t i, bool on) {
    if (i < levelStars.size() && levelStars[i]) levelStars[i]->SetSprite(on ? starOn : starOff);
  };
  Color bar;
  if (t >= 0 && t <= P) {
    for (size_t i = 0; i < 3; ++i) show(i, true);
    bar = Colors::whiteColor;
    starsNumber = StarsNumber::THREE;
  } else if (t > P && t <= 2 * P) {
    show(2, false);
    bar = Colors::yellowColor;
    starsNumber = StarsNumber::TWO;
    DropThirdStar();
  } else {
    show(1, false);
    show(2, false);
    bar = Colors::redColor;
    starsNumber = StarsNumber::ONE;
    DropSecondStar();
  }
  if (progressImage) progressImage->color = bar;
}

void Progress::Drop(int index) {
  if (dropedStar[index]) return;
  dropedStar[index] = true;
  // The falling-star effect comes with the full game screen.
}

}  // namespace scrivlet
