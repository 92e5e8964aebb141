// Start-up and scene changes of the menus, headless at 1920 x 1080 on the software renderer:
// - the whole process, from exec to its exit after drawing the first frame of "Main";
// - the same in-process: engine start, the game's registration, "Main" loaded, one frame;
// - a scene change without its fade (what the loader does once the overlay is opaque):
//   the old screen destroyed, the new one loaded, and its first frame drawn;
// - opening the capitals' album from the main menu without the fade: the screen loaded,
//   its cards built (with their letters' pictures) and drawn, the first visit and later ones;
// - one frame of a screen at rest (the main menu, the capitals' album), once its entrance
//   and decorations are over: what the game pays sixty times a second while a child looks.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/platform/engine.h"
#include "engine/scene/scene.h"
#include "game/core/game_mode_manager.h"
#include "game/core/shapes_manager.h"
#include "game/game.h"

extern char** environ;

using namespace engine;

namespace {

std::string DataDir() { return (std::filesystem::temp_directory_path() / "scrivlet-menus-bench").string(); }

EngineOptions Options() {
  EngineOptions o;
  o.headless = true;
  o.width = 1920;
  o.height = 1080;
  o.dataDir = DataDir();
  return o;
}

void BM_ProcessStartToFirstMainFrame(benchmark::State& state) {
  std::string binary = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "scrivlet").string();
  if (!std::filesystem::exists(binary)) return state.SkipWithError("no scrivlet binary next to the benchmark");
  std::string data = DataDir();
  std::vector<std::string> args = {binary, "--headless", "--size", "1920x1080", "--scene", "Main", "--frames", "1",
                                   "--data-dir", data};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
      return state.SkipWithError("spawn failed");
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return state.SkipWithError("the game did not exit cleanly");
  }
}
BENCHMARK(BM_ProcessStartToFirstMainFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_InitLoadMainAndDraw(benchmark::State& state) {
  Log::SetQuiet(true);
  for (auto _ : state) {
    if (!Engine::Init(Options())) return state.SkipWithError("no engine");
    scrivlet::RegisterGameComponents();
    SceneManager::LoadScene("Main");
    Engine::RequestRedraw();
    Engine::Frame(1.0f / 60);
    Engine::Shutdown();
  }
}
BENCHMARK(BM_InitLoadMainAndDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SceneChangeWithoutFade(benchmark::State& state) {
  Log::SetQuiet(true);
  if (!Engine::Init(Options())) return state.SkipWithError("no engine");
  scrivlet::RegisterGameComponents();
  SceneManager::LoadScene("Main");
  for (int i = 0; i < 3; ++i) Engine::Frame(1.0f / 60);
  bool toSettings = true;
  for (auto _ : state) {
    SceneManager::LoadScene(toSettings ? "Settings" : "Main");
    Engine::Frame(1.0f / 60);
    toSettings = !toSettings;
  }
  Engine::Shutdown();
}
BENCHMARK(BM_SceneChangeWithoutFade)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenAlbum() {
  scrivlet::GameModeManager::currentGameMode = scrivlet::GameMode::TRACING;
  scrivlet::ShapesManager::shapesManagerReference = "Uppercase";
  SceneManager::LoadScene("Album");
  for (int i = 0; i < 3; ++i) Engine::Frame(1.0f / 60);  // loaded, built, drawn
}

void BM_OpenAlbum(benchmark::State& state, bool firstVisit) {
  Log::SetQuiet(true);
  for (auto _ : state) {
    state.PauseTiming();
    if (!Engine::Init(Options())) return state.SkipWithError("no engine");
    scrivlet::RegisterGameComponents();
    SceneManager::LoadScene("Main");
    for (int i = 0; i < 3; ++i) Engine::Frame(1.0f / 60);
    if (!firstVisit) {
      OpenAlbum();
      SceneManager::LoadScene("Main");
      Engine::Frame(1.0f / 60);
    }
    state.ResumeTiming();
    OpenAlbum();
    state.PauseTiming();
    Engine::Shutdown();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_OpenAlbum, FirstVisit, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenAlbum, LaterVisit, false)->Unit(benchmark::kMillisecond)->UseRealTime();

// A still frame: the screen opened, then left alone for ten seconds (fades, the album's
// build and its card's pulse are over), then one frame per iteration.
void BM_StillFrame(benchmark::State& state, bool album) {
  Log::SetQuiet(true);
  if (!Engine::Init(Options())) return state.SkipWithError("no engine");
  scrivlet::RegisterGameComponents();
  SceneManager::LoadScene("Main");
  for (int i = 0; i < 60; ++i) Engine::Frame(1.0f / 60);
  if (album) OpenAlbum();
  for (int i = 0; i < 600; ++i) Engine::Frame(1.0f / 60);
  for (auto _ : state) Engine::Frame(1.0f / 60);
  Engine::Shutdown();
}
BENCHMARK_CAPTURE(BM_StillFrame, Main, false)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_StillFrame, Album, true)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
