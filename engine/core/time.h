#pragma once
// Frame time, read once per frame by everyone. The main loop (or a test) advances it.
namespace engine {

struct Time {
  static float deltaTime;          // scaled seconds since the last frame
  static float unscaledDeltaTime;  // real seconds since the last frame
  static float smoothDeltaTime;    // scaled, smoothed over recent frames
  static float timeScale;          // 1 = normal speed, 0 = paused game time
  static double time;              // scaled seconds since start (game time)
  static double unscaledTime;      // real seconds since start, advanced per frame
  static double realtimeSinceStartup;
  static long frameCount;

  // Starts a new frame that lasted `realSeconds` of real time.
  static void Advance(float realSeconds);
  static void Reset();
};

}  // namespace engine
