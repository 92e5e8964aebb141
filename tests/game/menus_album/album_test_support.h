#pragma once
// The headless engine for the album's tests: real renderer, real store in a temporary
// directory, the UI and game components registered, frames at 60 per second, fingers
// placed by world or canvas position.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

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

namespace albumtest {

using namespace engine;

constexpr float kStep = 1.0f / 60.0f;

class EngineTest : public ::testing::Test {
 protected:
  void StartEngine(int width, int height) {
    static int run = 0;
    data = std::filesystem::temp_directory_path() /
           ("scrivlet-album-" + std::to_string(::getpid()) + "-" + std::to_string(run++));
    EngineOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    o.audio = false;
    o.dataDir = data.string();
    ASSERT_TRUE(Engine::Init(o));
    RegisterUiComponents();
    scrivlet::RegisterGameComponents();
    scrivlet::GameModeManager::currentGameMode = scrivlet::GameMode::TRACING;
    scrivlet::ShapesManager::shapesManagerReference.clear();
    scrivlet::ShapesManager::Shape::selectedShapeID = 0;
  }
  void SetUp() override { StartEngine(960, 540); }
  void TearDown() override {
    Engine::Shutdown();
    ClearTemplateCache();
    Time::timeScale = 1;
    std::filesystem::remove_all(data);
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Frame(kStep);
  }
  // Runs frames for about `seconds` of real time.
  static void Run(float seconds) { Frames(static_cast<int>(seconds / kStep + 0.5f)); }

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
  std::filesystem::path data;
};

}  // namespace albumtest
