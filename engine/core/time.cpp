/*
 * Keeps the shared frame clocks, which Advance moves on together once per frame.
 */
#include "engine/core/time.h"

namespace engine {

float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::smoothDeltaTime = 0;
float Time::timeScale = 1;
double Time::time = 0;
double Time::unscaledTime = 0;
double Time::realtimeSinceStartup = 0;
long Time::frameCount = 0;

void Time::Advance(float realSeconds) {
  if (realSeconds < 0) realSeconds = 0;
  // A long stall (a breakpoint, the app in the background) must not make the game jump.
  constexpr float kMaxDelta = 1.0f / 3.0f;
  unscaledDeltaTime = realSeconds > kMaxDelta ? kMaxDelta : realSeconds;
  deltaTime = unscaledDeltaTime * timeScale;
  // The first frame seeds the average; later ones move it a fifth of the way, so 0.010 followed by
  // 0.020 gives 0.012.
  smoothDeltaTime = frameCount == 0 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * 0.2f;
  time += deltaTime;
  unscaledTime += unscaledDeltaTime;
  // Uses the uncapped time: a one-second stall adds 1 here but a third to unscaledTime.
  realtimeSinceStartup += realSeconds;
  ++frameCount;
}

void Time::Reset() {
  deltaTime = unscaledDeltaTime = smoothDeltaTime = 0;
  timeScale = 1;
  time = unscaledTime = realtimeSinceStartup = 0;
  frameCount = 0;
}

}  // namespace engine
