#pragma once
// The engine's top: start-up, the frame, the main loop and shut-down. The same frame runs
// in a desktop window, headless (an off-screen surface, fixed time step) and in tests.
//
// One frame: platform events and scripted input → Time → Input → pointer dispatch
// (pre-update hooks) → Start/Update → routines → physics (post-update hooks) → LateUpdate
// → drawing → end-of-frame routines → destruction sweep and scene change.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class RenderDevice;

struct ScreenshotRequest {
  long frame = 0;
  std::string file;
};

struct EngineOptions {
  bool headless = false;
  int width = 1280;  // window or off-screen size in pixels
  int height = 720;
  long frames = -1;  // stop after this many frames (-1: until quit)
  float fixedStep = 1.0f / 60.0f;  // the frame time when headless
  bool vsync = true;
  std::string title = "Scrivlet";
  std::string startScene;
  std::string inputScript;  // JSON file of timed input events
  std::string dataDir;      // preference store directory (default: the user's data dir)
  std::vector<ScreenshotRequest> screenshots;
  bool audio = true;
  // Measuring aid: a file that gets one "present <seconds> input=<n>" line per presented
  // frame (seconds of the monotonic clock; n the pointer events read since the last
  // present), so a script can time the first frame and how fast ink follows the finger.
  std::string perfLog;
};

enum class HookPhase { PreUpdate, PostRoutines, Draw, EndOfFrame };

class Engine {
 public:
  // Opens SDL (video, audio), the window or off-screen target, the store; registers the
  // engine's components. False (logged) when the screen can't be opened.
  static bool Init(const EngineOptions& options);
  static bool initialized();
  static const EngineOptions& options();

  // Runs one frame that lasted `dt` seconds of real time.
  static void Frame(float dt);
  // Runs frames until Quit(), the window closes or the frame budget is spent. Returns the
  // process exit code.
  static int Run();
  static void Quit();
  static bool quitting();
  static void Shutdown();

  // Drawing, pointer dispatch and physics plug in here so the frame stays one list.
  static int AddHook(HookPhase phase, std::function<void()> fn);
  static void RemoveHook(int id);

  static RenderDevice* device();
  // Asks for the next frame to be drawn even if nothing visible changed.
  static void RequestRedraw();
  // For the draw hook: must this frame be drawn whatever changed (resize, screenshot)?
  static bool redrawRequested();
  // For the draw hook: it drew this frame, so the frame is presented.
  static void MarkFrameDrawn();
  // Frames actually drawn (not skipped as unchanged) since start.
  static long drawnFrames();
  static void ScheduleScreenshot(long frame, const std::string& file);
  // Replays a script of timed input (the format of input_script.h). Its times and frame
  // numbers are the engine's own clocks (Time::time, Time::frameCount), not counted from now.
  static bool UseInputScript(const nlohmann::json& script, const std::string& label = "script");
};

}  // namespace engine
