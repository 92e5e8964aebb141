// The headless runner in-process: frames at a fixed step, scripted input through the real
// input layer, routines owned by components, screenshots.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/engine.h"
#include "engine/platform/input_script.h"
#include "engine/render/camera.h"
#include "engine/scene/loader.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "tests/support/headless.h"

using namespace engine;

namespace {

// Logs one entry per touch per Update, so a frame without touches adds nothing and a test can
// compare the whole list.
struct Recorder : Component {
  std::vector<std::string> seen;
  void Update() override {
    for (int i = 0; i < Input::touchCount(); ++i) {
      Touch t = Input::GetTouch(i);
      // Indexed by the numeric value of the phase, so the order here must match the enumerators of
      // Touch's phase type.
      const char* phase[] = {"began", "moved", "stationary", "ended", "canceled"};
      Vec3 w = Camera::main()->ScreenToWorldPoint({t.position, 0});
      char buf[96];
      std::snprintf(buf, sizeof buf, "%ld %s %.1f,%.1f", Time::frameCount, phase[static_cast<int>(t.phase)], w.x, w.y);
      seen.push_back(buf);
    }
  }
};

// Counts destructions through a pointer. As a local of a routine that never returns, it fires only
// when the coroutine frame is destroyed.
struct Guard {
  explicit Guard(int* n) : n(n) {}
  ~Guard() { ++*n; }
  int* n;
};

Routine Forever(int* destroyed, int* ticks) {
  Guard g(destroyed);
  for (;;) {
    ++*ticks;
    co_await Wait::NextFrame();
  }
}

class Runner : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(headless.Start(400, 200));
    // The scene JSON names this type by string, so it must be registered before the scene is
    // loaded.
    ComponentRegistry::Register<Recorder>("Recorder");
    SceneManager::RegisterScene("Stage", [](Scene& s) {
      LoadSceneJson(s, Json::parse(R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 1}]},
        {"name": "Target", "transform": {"position": [1, 0.5, 0]}},
        {"name": "Rec", "components": [{"type": "Recorder"}]}]})"), "stage");
    });
    SceneManager::LoadScene("Stage");
  }
};

TEST_F(Runner, ScriptedTouchesArriveOnTheirFramesAtTheirPlaces) {
  // 400 x 200 pixels over a view 4 x 2 units wide: 100 px per unit, centre (200, 100).
  // Screen points count from the top-left: 50 px down is half a unit above the centre.
  ASSERT_TRUE(Engine::UseInputScript(Json::parse(R"({"events": [
      {"frame": 2, "type": "touch", "phase": "down", "at": {"screen": [100, 50]}},
      {"frame": 3, "type": "touch", "phase": "move", "at": {"world": [-1, 0]}},
      {"frame": 5, "type": "touch", "phase": "up", "at": {"object": "Target"}}]})"), "script"));
  for (int i = 0; i < 6; ++i) Engine::Frame(1.0f / 60);
  auto* rec = SceneManager::Find("Rec")->GetComponent<Recorder>();
  // The first event is (100 - 200) / 100 = -1 across and (100 - 50) / 100 = 0.5 up. Frame 4 has no
  // event, so the held touch reads stationary where frame 3 left it. The last entry is Target's
  // own position.
  std::vector<std::string> expected = {"2 began -1.0,0.5", "3 moved -1.0,0.0", "4 stationary -1.0,0.0",
                                       "5 ended 1.0,0.5"};
  EXPECT_EQ(rec->seen, expected);
}

TEST_F(Runner, RoutinesStopWithTheirObjectAndRunTheirDestructors) {
  struct Host : Component {};
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b");
  // The routines keep raw pointers to these locals, so both must be gone before the test returns.
  int destroyed = 0, ticksA = 0, ticksB = 0;
  a->AddComponent<Host>()->StartRoutine(Forever(&destroyed, &ticksA));
  b->AddComponent<Host>()->StartRoutine(Forever(&destroyed, &ticksB));
  // Lets both bodies start: a coroutine destroyed before its first resume would never have built
  // its Guard.
  Engine::Frame(0.01f);
  a->SetActive(false);
  EXPECT_EQ(destroyed, 1) << "deactivation stops the routine and unwinds its frame";
  // Checked only after another frame, so the test does not require destruction to be immediate,
  // unlike the deactivation above.
  SceneObject::Destroy(b);
  Engine::Frame(0.01f);
  EXPECT_EQ(destroyed, 2);
  // Taken once both routines are gone; reactivating the object must not revive its routine.
  int a0 = ticksA, b0 = ticksB;
  a->SetActive(true);
  Engine::Frame(0.01f);
  EXPECT_EQ(ticksA, a0);
  EXPECT_EQ(ticksB, b0);
}

TEST_F(Runner, ScreenshotIsWrittenOnItsFrame) {
  auto file = headless.dataDir().path() / "shot.png";
  // Relative to the current count, so the first frame below falls one short and the second hits
  // it.
  Engine::ScheduleScreenshot(Time::frameCount + 2, file.string());
  Engine::Frame(0.01f);
  EXPECT_FALSE(std::filesystem::exists(file));
  Engine::Frame(0.01f);
  EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
