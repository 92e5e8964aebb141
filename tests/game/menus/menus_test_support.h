#pragma once
// The headless engine for the menu and rating tests: real renderer, real store in a
// temporary directory, audio on the silent device, the game's components registered,
// frames at 60 per second, taps at an object's place on screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "game/core/game_mode_manager.h"
#include "game/core/shapes_manager.h"
#include "game/game.h"
#include "game/tracing/shape.h"
#include "game/core/shapes_manager.h"
#include "tests/support/headless.h"

namespace menustest {

using namespace engine;

using testsupport::kStep;

class EngineTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override { ASSERT_TRUE(Start()); }
  // Starts (or restarts, on the same store) the engine with the game registered.
  bool Start() {
    if (!headless.Start(960, 540)) return false;
    scrivlet::RegisterGameComponents();
    return true;
  }
  // Runs frames until `done` holds (at most `seconds`); false when it never did.
  template <class F>
  static bool RunUntil(F done, float seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  static Vec2 ScreenOf(const SceneObject* o) { return Vec2(Camera::main()->ScreenCentreOf(o)); }
  static void Tap(Vec2 screen) {
    Input::Feed::TouchDown(kFinger, screen);
    Frames(1);
    Input::Feed::TouchUp(kFinger, screen);
    Frames(1);
  }
  // An object by its path of names from a root of the live scenes ("Canvas/Panel/Button").
  static SceneObject* At(const std::string& path) {
    size_t slash = path.find('/');
    SceneObject* root = SceneManager::Find(path.substr(0, slash), true);
    if (!root || slash == std::string::npos) return root;
    return root->Find(path.substr(slash + 1));
  }
  static bool Logged(const LogCapture& log, LogLevel level, const std::string& part) {
    for (const LogLine& l : log.Lines())
      if (l.level == level && l.text.find(part) != std::string::npos) return true;
    return false;
  }
  static void Tap(const std::string& path) {
    SceneObject* o = At(path);
    ASSERT_NE(o, nullptr) << path;
    Tap(ScreenOf(o));
  }
  static void PressKey(Key key) {
    Input::Feed::Key(key, true);
    Frames(1);
    Input::Feed::Key(key, false);
    Frames(1);
  }

  // A persistent catalogue of `count` plain items, registered under `name`.
  static scrivlet::ShapesManager* AddCatalogue(const std::string& name, const std::string& prefix, int count,
                                               const std::string& label = "Letter") {
    SceneObject* o = SceneObject::Create(name);
    SceneManager::DontDestroyOnLoad(o);
    o->SetActive(false);
    auto* m = o->AddComponent<scrivlet::ShapesManager>();
    m->shapePrefix = prefix;
    m->shapeLabel = label;
    for (int i = 0; i < count; ++i) {
      SceneObject* t = Templates::Create(name + "-item-" + std::to_string(i));
      t->AddComponent<scrivlet::Shape>();
      scrivlet::ShapesManager::Shape entry;
      entry.templateObject = Ref<SceneObject>(t);
      entry.starsTimePeriod = 10;
      m->shapes.push_back(entry);
    }
    o->SetActive(true);
    return m;
  }

  static constexpr int kFinger = 1;
};

}  // namespace menustest
