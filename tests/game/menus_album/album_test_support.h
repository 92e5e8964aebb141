#pragma once
// The headless engine for the album's tests: real renderer, real store in a temporary
// directory, the UI and game components registered, frames at 60 per second, fingers
// placed by world or canvas position.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_components.h"
#include "game/core/game_mode_manager.h"
#include "game/core/shapes_manager.h"
#include "game/game.h"
#include "tests/support/headless.h"

namespace albumtest {

using namespace engine;

using testsupport::kStep;

class EngineTest : public testsupport::HeadlessTest {
 protected:
  // Starts (or restarts, on the same store) the engine with the UI and the game registered.
  void StartEngine(int width, int height) {
    ASSERT_TRUE(headless.Start(width, height, /*audio=*/false));
    RegisterUiComponents();
    scrivlet::RegisterGameComponents();
  }
  void SetUp() override { StartEngine(960, 540); }

  static Vec2 ScreenOf(const SceneObject* o) { return Vec2(Camera::main()->ScreenCentreOf(o)); }
  static void Down(Vec2 screen) {
    Input::Feed::TouchDown(kFinger, screen);
    Frames(1);
  }
  static void Move(Vec2 screen) {
    Input::Feed::TouchMove(kFinger, screen);
    Frames(1);
  }
  static void Up(Vec2 screen) {
    Input::Feed::TouchUp(kFinger, screen);
    Frames(1);
  }
  static void Tap(Vec2 screen) {
    Down(screen);
    Up(screen);
  }
  // Press, move in equal steps (one a frame), and keep the finger down.
  static void DragHeld(Vec2 from, Vec2 to, int steps) {
    Down(from);
    for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
  }

  static constexpr int kFinger = 1;
};

}  // namespace albumtest
