// The level buttons of a tracing screen through their handlers: next during the five
// seconds after a win, and the reset button's question.
#include "game/core/dialog.h"
#include "game/menus/ui_events.h"
#include "game/rating/timer.h"
#include "game/tracing/game_manager.h"
#include "tests/game/menus/menus_test_support.h"

namespace menustest {
namespace {

using namespace scrivlet;

// Plays a small tracing level built from JSON and calls the UIEvents handlers directly instead of
// tapping. SetUp adds a catalogue of four items and selects it before loading the scene, because
// the GameManager builds its first item from it. Win() then finishes that item by hand, and the
// tests read the static selectedShapeID to see whether the level moved on. Which wait runs out
// first, the test's own or the five seconds after a win, decides each result.
class LevelButtons : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AddCatalogue("UppercaseShapesManager", "Uppercase", 4);
    ShapesManager::shapesManagerReference = "UppercaseShapesManager";
    SceneManager::RegisterScene("Level", [](Scene& s) {
      LoadSceneJson(s, Json::parse(R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "orthographicSize": 5.4}]},
        {"name": "UI", "components": [{"type": "UIEvents"}]},
        {"name": "Level", "components": [{"type": "Timer", "progress": "Level:Progress"}, {"type": "Progress"}]},
        {"name": "Items"},
        {"name": "Session", "components": [{"type": "GameManager", "shapeParent": "Items"}]},
        {"name": "Canvas", "rect": {"sizeDelta": [1920, 1080]}, "components": [{"type": "Canvas"}],
         "children": [{"template": "BlackArea"}, {"template": "ConfirmDialog", "name": "ResetShapeConfirmDialog"}]}]})"),
                    "level");
    });
    SceneManager::LoadScene("Level");
    Frames(2);
    gm = GameManager::instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->shape) << "the first item is built";
  }
  void Win() {
    gm->shape->completed = true;
    gm->OnShapeComplete();
  }
  GameManager* gm = nullptr;
};

struct NextCase {
  const char* name;  // the test's name
  float pressAt;     // seconds after the win; < 0: never pressed
};

class NextAfterAWin : public LevelButtons, public ::testing::WithParamInterface<NextCase> {};

// Shown as its name in test listings (not as raw bytes).
inline void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }

// Pressed at 2 s, next moves the index from 0 to 1. The 6 s that follow reach second 8, past the
// automatic move, which would show as index 2 if the press had not used it up. Left alone, the
// case skips the press and the automatic move alone must give 1.
TEST_P(NextAfterAWin, AdvancesExactlyOnceWithinFiveSeconds) {
  const NextCase& c = GetParam();
  Win();
  if (c.pressAt >= 0) {
    Run(c.pressAt);
    EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 0);
    UIEvents::instance->NextClickEvent();
    EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 1);
  }
  Run(6);
  EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 1) << "one level on, and no second move";
}

INSTANTIATE_TEST_SUITE_P(LevelButtons, NextAfterAWin,
                         ::testing::Values(NextCase{"PressedAfterTwoSeconds", 2}, NextCase{"PressedAtOnce", 0.05f},
                                           NextCase{"LeftAlone", -1}),
                         [](const ::testing::TestParamInfo<NextCase>& info) { return std::string(info.param.name); });

TEST_F(LevelButtons, ResetAsksFirstUnlessTheItemIsDone) {
  Dialog* dialog = At("Canvas/ResetShapeConfirmDialog")->GetComponent<Dialog>();
  UIEvents::instance->ResetShape();
  EXPECT_TRUE(dialog->visible);
  EXPECT_FALSE(gm->isRunning) << "frozen while the question is open";
  // The test closes the question and restarts play itself, so the win below comes in a running
  // level.
  dialog->Hide(true);
  gm->EnableGameManager();
  Run(0.4f);

  Win();
  ASSERT_TRUE(gm->shape->completed);
  UIEvents::instance->ResetShape();
  EXPECT_FALSE(dialog->visible) << "a finished item resets without asking";
  EXPECT_FALSE(gm->shape->completed);
  // Six seconds outlast the five-second wait, so a surviving automatic next would show here as
  // index 1.
  Run(6);
  EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 0) << "the reset cancelled the automatic next";
}

}  // namespace
}  // namespace menustest
