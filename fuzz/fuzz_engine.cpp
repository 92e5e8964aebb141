#include "fuzz/fuzz_engine.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/platform/engine.h"
#include "game/game.h"

namespace fuzzing {

void StartEngine() {
  static bool started = false;
  if (started) return;
  started = true;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  static const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("scrivlet-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  std::atexit([] { std::filesystem::remove_all(data); });
  engine::EngineOptions o;
  o.headless = true;
  // Small: drawing is not what is fuzzed, and each input draws a frame or more.
  o.width = 160;
  o.height = 90;
  o.dataDir = data.string();
  o.audio = false;
  if (!engine::Engine::Init(o)) std::abort();
  scrivlet::RegisterGameComponents();
}

}  // namespace fuzzing

// The engine's libraries keep a few allocations until exit; a fuzzer stops on the first
// leak report, so only what our own code leaks may count.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2\nleak:libSDL2_mixer\nleak:libasound\nleak:libfontconfig\nleak:libfreetype\n";
}
