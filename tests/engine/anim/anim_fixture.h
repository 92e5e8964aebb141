#pragma once
// Shared by the animation tests: an empty live scene, the animation components registered,
// and a frame at a fixed step in the engine's frame order (Update, routines, LateUpdate,
// end of frame).
#include <gtest/gtest.h>

#include "engine/anim/anim_components.h"
#include "engine/core/time.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/interfaces.h"
#include "engine/scene/loader.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "tests/support/headless.h"

namespace animtest {

using namespace engine;

// Anything with a colour, as images and texts are.
struct Swatch : Component, Tintable {
  Color color = Color::White();
  template <class V>
  void Fields(V& v) {
    v("color", color);
  }
  Color tint() const override { return color; }
  void SetTint(const Color& c) override { color = c; }
};

// Counts the authored bindings that reach it.
struct Receiver : Component {
  int hits = 0;
  std::vector<std::string> args;
  void Hit() { ++hits; }
  void HitWith(std::string s) { args.push_back(s); }
};

class AnimTest : public testsupport::ProcessStateTest {
 protected:
  void SetUp() override {
    ProcessStateTest::SetUp();
    RegisterAnimComponents();
    ComponentRegistry::Register<Swatch>("Swatch");
    ComponentRegistry::Register<Receiver>("Receiver");
    ComponentRegistry::Handler("Hit", &Receiver::Hit);
    ComponentRegistry::Handler("HitWith", &Receiver::HitWith);
    SceneManager::RegisterScene("Empty", [](Scene&) {});
    SceneManager::LoadScene("Empty");
  }

  static void Frame(float dt) {
    Time::Advance(dt);
    SceneManager::RunUpdate();
    Scheduler::Main().RunFrame();
    SceneManager::RunLateUpdate();
    Scheduler::Main().RunEndOfFrame();
    SceneManager::RunEndOfFrame();
  }
  static void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  // Loads objects into the active scene from JSON text.
  static void Load(const std::string& json) {
    ASSERT_TRUE(LoadSceneJson(*SceneManager::ActiveScene(), Json::parse(json), "test"));
  }
};

}  // namespace animtest
