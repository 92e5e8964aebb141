// Switching the tracing screen's layout never leaves the level clock stopped.
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "game/menus/full_screen_game_mode.h"
#include "game/rating/timer.h"
#include "tests/support/headless.h"

using namespace scrivlet;
using namespace engine;

namespace {

TEST(FullScreen, TogglingBothWaysKeepsTheTimerRunning) {
  testsupport::ProcessStateGuard reset;
  SceneObject* o = SceneObject::Create("Timer");
  Timer* timer = o->AddComponent<Timer>();
  auto* mode = SceneObject::Create("FullScreen")->AddComponent<FullScreenGameMode>();
  FullScreenGameMode::fullScreenEnabled = false;
  timer->isPaused = false;
  mode->ToggleFullScreenMode();  // into full screen
  EXPECT_FALSE(timer->isPaused);
  mode->ToggleFullScreenMode();  // and back
  EXPECT_FALSE(timer->isPaused);
}

}  // namespace
