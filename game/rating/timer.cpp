/*
 * Counts hundredths of a second through a repeating call and passes the elapsed time to the text
 * and the star bar. Pause leaves that call scheduled and only makes its ticks be ignored, while
 * Stop cancels it.
 */
#include "game/rating/timer.h"

#include "engine/scene/scene.h"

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
  // A second Run would otherwise schedule Wait twice and zero the count in mid-level.
  if (isRunning) return;
  isPaused = false;
  ticks = 0;
  timeCounter = 0;
  sleepTime = 1.0f / kTicksPerSecond;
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
  // Run does nothing while the clock is running, so it has to be stopped first.
  if (isRunning) Stop();
  Run();
}

void Timer::Wait() {
  if (isPaused) return;
  ++ticks;
  timeCounter = static_cast<float>(static_cast<double>(ticks) / kTicksPerSecond);
  // Integer division drops the fraction: 250 ticks give a timeCounter of 2.5 but show 2.
  timeInSeconds = ticks / kTicksPerSecond;
  if (uiText) uiText->SetText(std::to_string(timeInSeconds));
  if (progress) progress->SetProgress(timeCounter);
}

std::string Timer::GetNumberWithZeroFormat(int n) { return n <= 9 ? "0" + std::to_string(n) : std::to_string(n); }

}  // namespace scrivlet
