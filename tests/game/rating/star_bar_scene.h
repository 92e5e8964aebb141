/*
 * Builds the bar from JSON inside an empty scene and hands its parts to the tests that derive from
 * it. SetUp loads the scene, runs one frame, then finds the Progress and the Timer and ends early
 * if their references are not bound. A test then either calls ApplyRating on `bar` itself or lets
 * `timer` drive it, and Fallen() counts the copies dropped.
 */
#pragma once
// A level's top bar on its own: the star bar with its three stars, the clock that feeds
// it, and the top canvas the lost stars fall under.
#include <cstdio>
#include <string>

#include "game/rating/progress.h"
#include "game/rating/timer.h"
#include "tests/game/menus/menus_test_support.h"

namespace menustest {

inline std::string StarObject(const char* name, int x) {
  // The kinematic body and the zero speed keep the star at rest on the bar. The text is a printf
  // format, so a literal percent sign would have to be doubled, and a result longer than 1023
  // characters would be cut off and no longer parse.
  const char* star = R"({"name": "%s", "rect": {"anchoredPosition": [%d, 0], "sizeDelta": [90, 90]},
  "components": [{"type": "Image", "sprite": "images/ui/star-on.png"}, {"type": "Rotate", "speed": 0},
                 {"type": "Rigidbody2D", "bodyType": "Kinematic"}],
  "children": [{"name": "Trail", "components": [{"type": "ParticleEmitter", "emitting": false}]}]})";
  char buf[1024];
  std::snprintf(buf, sizeof buf, star, name, x);
  return buf;
}

class StarBar : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::string scene = R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera", "orthographicSize": 5.4}]},
      {"name": "Canvas", "rect": {"sizeDelta": [1920, 1080]}, "components": [{"type": "Canvas"}], "children": [
        {"name": "TimerPanel", "rect": {"sizeDelta": [600, 120]}, "children": [
          {"name": "Bar", "rect": {"sizeDelta": [500, 60]},
           "components": [{"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal"},
                          {"type": "Progress", "starOn": "images/ui/star-on.png", "starOff": "images/ui/star-off.png",
                           "levelStars": ["Canvas/TimerPanel/Bar/Star1", "Canvas/TimerPanel/Bar/Star2", "Canvas/TimerPanel/Bar/Star3"]}],
           "children": [)" + StarObject("Star1", -150) + "," + StarObject("Star2", 0) + "," +
                        StarObject("Star3", 150) + R"(]},
          {"name": "Clock", "rect": {"sizeDelta": [100, 60]},
           "components": [{"type": "Text"}, {"type": "Timer", "progress": "Canvas/TimerPanel/Bar:Progress"}]}]}]},
      {"name": "TopCanvas", "rect": {"sizeDelta": [1920, 1080]}, "components": [{"type": "Canvas", "sortingOrder": 5}]}]})";
    // LoadSceneJson is given the active scene to fill, so an empty one is loaded first.
    SceneManager::RegisterScene("Empty", [](engine::Scene&) {});
    SceneManager::LoadScene("Empty");
    ASSERT_TRUE(LoadSceneJson(*SceneManager::ActiveScene(), Json::parse(scene), "bar"));
    Frames(1);
    bar = SceneManager::FindObjectOfType<scrivlet::Progress>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->progressImage) << "its own image";
    timer = SceneManager::FindObjectOfType<scrivlet::Timer>();
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->progress) << "bound to the bar";
    ASSERT_FALSE(timer->isRunning) << "not run on start unless configured";
  }
  // The top canvas starts without children, so its child count is the number of fallen copies that
  // still exist.
  static int Fallen() { return SceneManager::Find("TopCanvas")->childCount(); }
  scrivlet::Progress* bar = nullptr;
  scrivlet::Timer* timer = nullptr;
};

}  // namespace menustest
