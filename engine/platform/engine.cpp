#include "engine/platform/engine.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/input_script.h"
#include "engine/platform/scene_render_hooks.h"
#include "engine/platform/ui_frame_hooks.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/storage/preference_store.h"

namespace engine {
namespace {

// Seconds an idle loop sleeps at most: below the clock's longest accepted frame (Time).
constexpr double kLongestIdleWait = 0.25;
// After a frame that drew nothing, the next one comes no sooner than this (input still
// wakes it at once). Timed calls catch up on every interval they missed, so a clock that
// ticks a hundred times a second stays exact, and a still level does not run sixty empty
// frames a second for it; something that starts to move is at most this late once.
constexpr double kShortestIdleWait = 0.05;

struct Hook {
  int id;
  HookPhase phase;
  std::function<void()> fn;
};

struct State {
  bool initialized = false;
  bool quit = false;
  EngineOptions options;
  SDL_Window* window = nullptr;
  std::unique_ptr<RenderDevice> device;
  std::vector<Hook> hooks;
  int nextHook = 1;
  InputScript script;
  bool hasScript = false;
  bool redraw = true;
  long drawn = 0;
  std::multimap<long, std::string> screenshots;
  bool sdlVideo = false;
  std::FILE* perfLog = nullptr;
  int pointerEvents = 0;  // read since the last present, for the perf log
};
State& S() {
  static State s;
  return s;
}

void RunHooks(HookPhase phase) {
  // A copy: a hook may add or remove hooks.
  auto hooks = S().hooks;
  for (auto& h : hooks)
    if (h.phase == phase) h.fn();
}

std::optional<Key> KeyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    default: return std::nullopt;
  }
}

// Window coordinates (y down, window units) to screen pixels (y up, drawable pixels).
Vec2 WindowToScreen(float x, float y) {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(S().window, &ww, &wh);
  float sx = static_cast<float>(Screen::width) / static_cast<float>(std::max(ww, 1));
  float sy = static_cast<float>(Screen::height) / static_cast<float>(std::max(wh, 1));
  return {x * sx, static_cast<float>(Screen::height) - y * sy};
}

void UpdateScreenSize() {
  State& s = S();
  if (!s.device) return;
  TextureSize size = s.device->outputSize();
  if (size.width != Screen::width || size.height != Screen::height) {
    float dpi = 96.0f;
    if (s.window) {
      float ddpi = 0;
      if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(s.window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        dpi = ddpi;
    }
    Screen::Set(size.width, size.height, dpi);
    s.redraw = true;
  }
}

void PumpPlatformEvents() {
  State& s = S();
  if (!s.sdlVideo) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
        e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION || e.type == SDL_FINGERUP)
      ++s.pointerEvents;
    switch (e.type) {
      case SDL_QUIT: s.quit = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
          s.redraw = true;
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) Input::Feed::MouseMove(WindowToScreen(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        Input::Feed::MouseMove(WindowToScreen(e.button.x, e.button.y));
        Input::Feed::MouseButton(e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2,
                                 e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        Vec2 p{e.tfinger.x * static_cast<float>(Screen::width), (1.0f - e.tfinger.y) * static_cast<float>(Screen::height)};
        int id = static_cast<int>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) Input::Feed::TouchDown(id, p);
        else if (e.type == SDL_FINGERMOTION) Input::Feed::TouchMove(id, p);
        else Input::Feed::TouchUp(id, p);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.repeat) break;
        if (auto k = KeyOf(e.key.keysym.sym)) Input::Feed::Key(*k, e.type == SDL_KEYDOWN);
        break;
      case SDL_TEXTINPUT: Input::Feed::Text(e.text.text); break;
      default: break;
    }
  }
}

void DrawFrame() {
  State& s = S();
  if (!s.device) return;
  bool shot = s.screenshots.count(Time::frameCount) > 0;
  if (shot) s.redraw = true;
  long before = s.drawn;
  RunHooks(HookPhase::Draw);
  if (s.drawn == before && s.redraw) {
    // Nothing draws the scene yet: show the camera's background.
    Camera* cam = Camera::main();
    s.device->Clear(cam ? cam->backgroundColor : Color(0.55f, 0.8f, 0.95f, 1));
    ++s.drawn;
  }
  bool drew = s.drawn != before;
  s.redraw = false;
  auto range = s.screenshots.equal_range(Time::frameCount);
  for (auto it = range.first; it != range.second; ++it) {
    if (s.device->SaveScreenshot(it->second)) Log::Info("screenshot " + it->second);
  }
  s.screenshots.erase(range.first, range.second);
  if (!drew) return;
  s.device->Present();
  if (s.perfLog) {
    double t = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::fprintf(s.perfLog, "present %.6f input=%d\n", t, s.pointerEvents);
  }
  s.pointerEvents = 0;
}

}  // namespace

bool Engine::Init(const EngineOptions& options) {
  State& s = S();
  if (s.initialized) Shutdown();
  s.options = options;
  s.quit = false;
  Time::Reset();
  Input::Reset();

  if (options.headless) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    s.device = RenderDevice::CreateOffscreen(options.width, options.height);
    Input::touchSupported = false;
  } else {
    // Our input layer decides what drives touch 0: no synthesised copies either way.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::Error(std::string("the screen can't be opened: ") + SDL_GetError());
      return false;
    }
    s.sdlVideo = true;
    // With no display SDL falls back to a driver that draws nowhere, and the game would run
    // on unseen. A window nobody can see is only wanted when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string chosen = driver ? driver : "";
    if ((chosen == "offscreen" || chosen == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
      Log::Error("there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                 "run it on a desktop, or use --headless");
      return false;
    }
    s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!s.window) {
      Log::Error(std::string("the window can't be opened: ") + SDL_GetError());
      return false;
    }
    s.device = RenderDevice::CreateForWindow(s.window, options.vsync);
    Input::touchSupported = SDL_GetNumTouchDevices() > 0;
    SDL_StartTextInput();
  }
  if (!s.device) return false;
  UpdateScreenSize();

  // A headless run has nobody listening: the silent device, without probing the sound system.
  if (options.headless && !SDL_getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (options.audio) Audio::Init();  // without a sound device the game goes on silently
  PreferenceStore::Open(options.dataDir.empty() ? PreferenceStore::DefaultDirectory() : options.dataDir);
  RegisterEngineComponents();
  // Installed first, so pointer dispatch runs before the pre-update canvas fit: a touch hits
  // the canvases as the last drawn frame showed them.
  InstallUiFrameHooks();
  InstallSceneRenderer();

  s.hasScript = false;
  if (!options.inputScript.empty()) s.hasScript = s.script.LoadFile(options.inputScript);
  s.screenshots.clear();
  for (auto& r : options.screenshots) s.screenshots.insert({r.frame, r.file});
  if (!options.perfLog.empty()) {
    s.perfLog = std::fopen(options.perfLog.c_str(), "w");
    if (s.perfLog) std::setvbuf(s.perfLog, nullptr, _IOLBF, 0);  // read live by the measuring script
    else Log::Warning("perf log " + options.perfLog + " can't be written");
  }
  s.initialized = true;
  s.redraw = true;
  if (!options.startScene.empty()) SceneManager::LoadScene(options.startScene);
  return true;
}

bool Engine::initialized() { return S().initialized; }
const EngineOptions& Engine::options() { return S().options; }

void Engine::Frame(float dt) {
  State& s = S();
  // Pointer handlers run before Update: what they destroy or load also waits for the end
  // of the frame.
  SceneManager::BeginFrame();
  PumpPlatformEvents();
  UpdateScreenSize();
  Time::Advance(dt);
  if (s.hasScript) s.script.Feed(Time::time, Time::frameCount);
  Input::BeginFrame();
  RunHooks(HookPhase::PreUpdate);
  SceneManager::RunUpdate();
  Scheduler::Main().RunFrame();
  Physics2D::Step(Time::deltaTime);
  RunHooks(HookPhase::PostRoutines);
  SceneManager::RunLateUpdate();
  DrawFrame();
  Scheduler::Main().RunEndOfFrame();
  RunHooks(HookPhase::EndOfFrame);
  SceneManager::RunEndOfFrame();
}

int Engine::Run() {
  State& s = S();
  if (!s.initialized) return 1;
  using Clock = std::chrono::steady_clock;
  double interval = 1.0 / 60.0;
  if (s.window) {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(s.window), &mode) == 0 && mode.refresh_rate > 0)
      interval = 1.0 / mode.refresh_rate;
  }
  bool vsynced = false;
  if (s.device && s.device->sdlRenderer()) {
    SDL_RendererInfo info{};
    // The software renderer reports the vsync asked for but its presents don't wait for it.
    vsynced = SDL_GetRendererInfo(s.device->sdlRenderer(), &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
              (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  }
  auto last = Clock::now();
  long frames = 0;
  while (!s.quit && (s.options.frames < 0 || frames < s.options.frames)) {
    if (s.options.headless) {
      Frame(s.options.fixedStep);
    } else {
      auto now = Clock::now();
      float dt = std::chrono::duration<float>(now - last).count();
      last = now;
      long drawnBefore = s.drawn;
      Frame(dt);
      bool animating = s.drawn != drawnBefore || s.redraw;
      // A still frame draws nothing and presents nothing, so vsync does not pace it: wait for
      // the next frame instead of spinning. While something moves that is one frame
      // interval; when the screen is still, until a routine or timed call is due, so a still
      // screen costs next to nothing. The wait is capped below the longest frame time the
      // clock accepts, so game time keeps pace with real time for whatever counts it in
      // Update. Input ends the wait: a finger that moves mid-wait is drawn at once, not a
      // frame later, and frames follow the input, never faster.
      double wait = interval;
      if (!animating)
        wait = std::clamp(Scheduler::Main().RealSecondsUntilDue(), std::max(interval, kShortestIdleWait),
                          kLongestIdleWait);
      auto next = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
      auto left = std::chrono::duration<double, std::milli>(next - Clock::now()).count();
      if (left > 1) {
        // On a vsynced screen the present paces drawn frames: woken early by input, a frame
        // only waits in its present for the display (measured: ink came later), so there
        // the loop sleeps to the frame time as before while something moves.
        if (s.sdlVideo && (!animating || !vsynced)) {
          SDL_WaitEventTimeout(nullptr, static_cast<int>(left));
        } else {
          std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left - 0.5));
        }
      }
    }
    ++frames;
  }
  return 0;
}

void Engine::Quit() { S().quit = true; }
bool Engine::quitting() { return S().quit; }

void Engine::Shutdown() {
  State& s = S();
  SceneManager::Shutdown();
  Audio::Shutdown();
  Physics2D::Reset();
  Scheduler::Main().Clear();
  PreferenceStore::CloseInstance();
  UninstallSceneRenderer();
  UninstallUiFrameHooks();
  s.hooks.clear();
  s.device.reset();
  if (s.window) SDL_DestroyWindow(s.window);
  s.window = nullptr;
  if (s.sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  s.sdlVideo = false;
  if (s.perfLog) std::fclose(s.perfLog);
  s.perfLog = nullptr;
  s.initialized = false;
}

int Engine::AddHook(HookPhase phase, std::function<void()> fn) {
  State& s = S();
  s.hooks.push_back({s.nextHook, phase, std::move(fn)});
  return s.nextHook++;
}
void Engine::RemoveHook(int id) {
  std::erase_if(S().hooks, [id](const Hook& h) { return h.id == id; });
}

RenderDevice* Engine::device() { return S().device.get(); }
void Engine::RequestRedraw() { S().redraw = true; }
bool Engine::redrawRequested() { return S().redraw; }
void Engine::MarkFrameDrawn() { ++S().drawn; }
long Engine::drawnFrames() { return S().drawn; }
bool Engine::UseInputScript(const nlohmann::json& script, const std::string& label) {
  S().hasScript = S().script.LoadJson(script, label);
  return S().hasScript;
}
void Engine::ScheduleScreenshot(long frame, const std::string& file) { S().screenshots.insert({frame, file}); }

}  // namespace engine
