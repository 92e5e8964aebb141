// The stopwatch in the level's top bar shows whether the clock runs: the blue stopwatch
// with the clock bar, or a greyed, struck-through one with the bar gone.
#include "engine/render/graphic.h"
#include "menus_test_support.h"

using namespace menustest;
using namespace scrivlet;

namespace {

class Stopwatch : public EngineTest {};

TEST_F(Stopwatch, ShowsWhetherTheClockRuns) {
  ASSERT_TRUE(SelectTracingItem("Uppercase:0"));
  ASSERT_TRUE(SceneManager::LoadScene("Game"));
  Run(1.0f);
  SceneObject* button = At("Canvas/TopBar/TimedModeButton");
  SceneObject* bar = At("Canvas/TopBar/TimerPanel");
  ASSERT_TRUE(button && bar);
  auto sprite = [&] { return button->GetComponent<Image>()->sprite.path(); };
  ASSERT_FALSE(GameModeManager::tracingInfiniteMode);
  EXPECT_TRUE(bar->activeInHierarchy());
  EXPECT_NE(sprite().find("button-timed.png"), std::string::npos) << sprite();

  Tap("Canvas/TopBar/TimedModeButton");
  Run(0.5f);
  EXPECT_TRUE(GameModeManager::tracingInfiniteMode);
  EXPECT_FALSE(bar->activeInHierarchy()) << "no clock bar without the clock";
  EXPECT_NE(sprite().find("button-timed-off.png"), std::string::npos) << sprite();

  Tap("Canvas/TopBar/TimedModeButton");
  Run(0.5f);
  EXPECT_FALSE(GameModeManager::tracingInfiniteMode);
  EXPECT_TRUE(bar->activeInHierarchy());
  EXPECT_NE(sprite().find("button-timed.png"), std::string::npos) << sprite();
}

}  // namespace
