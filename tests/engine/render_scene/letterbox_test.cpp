// A scene laid out for 16:9 keeps all of its reference resolution on a narrower screen:
// the camera's view grows taller and the canvas fits the whole reference rect.
#include <gtest/gtest.h>

#include "engine/platform/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "tests/support/headless.h"

using namespace engine;

namespace {

struct Case {
  int width, height;
  float left, right, bottom, top;  // where the reference rect's edges land, in screen pixels
};

TEST(Letterbox, ReferenceRectStaysOnScreenOnNarrowScreens) {
  testsupport::HeadlessEngine headless("letterbox");
  std::vector<Case> cases = {
      {1920, 1080, 0, 1920, 0, 1080},     // the reference shape itself
      {1440, 1080, 0, 1440, 135, 945},    // 4:3: bars above and below
      {2340, 1080, 210, 2130, 0, 1080},   // 19.5:9: the height is matched, room at the sides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ASSERT_TRUE(headless.Start(c.width, c.height));
    LoadSceneJson(*SceneManager::ActiveScene(), Json::parse(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera", "orthographicSize": 5.4, "minAspect": 1.7778}]},
      {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas", "expand": true}],
       "children": [{"name": "Reference", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                     "sizeDelta": [1920, 1080]}}]}]})"), "letterbox");
    Engine::Frame(1.0f / 60);
    auto corners = SceneManager::Find("Reference")->rectTransform()->GetWorldCorners();
    Camera* cam = Camera::main();
    Vec3 lowerLeft = cam->WorldToScreenPoint(corners[0]);
    Vec3 upperRight = cam->WorldToScreenPoint(corners[2]);
    EXPECT_NEAR(lowerLeft.x, c.left, 2);
    EXPECT_NEAR(lowerLeft.y, c.bottom, 2);
    EXPECT_NEAR(upperRight.x, c.right, 2);
    EXPECT_NEAR(upperRight.y, c.top, 2);
  }
}

}  // namespace
