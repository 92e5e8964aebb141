// Linked into every test program: tests run without a display or a sound card, and the
// sanitizer builds ignore what third-party libraries keep until exit.
#include <cstdlib>

namespace {
struct HeadlessEnvironment {
  HeadlessEnvironment() {
    // Only defaults: a developer can still point a test at a real display or sound card.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} headless_environment;
}  // namespace

// LeakSanitizer asks for this at start-up; SDL keeps a few small allocations of its audio
// and video subsystems until the process ends.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2\nleak:libSDL2_mixer\nleak:libasound\n";
}
