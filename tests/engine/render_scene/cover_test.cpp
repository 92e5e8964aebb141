// A background that covers its rect keeps its aspect and cuts off what overflows.
#include <gtest/gtest.h>

#include "engine/platform/engine.h"
#include "engine/render/graphic.h"
#include "engine/render/render_context.h"
#include "engine/render/render_device.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "tests/support/headless.h"

using namespace engine;

namespace {

TEST(CoverRect, AWideSpriteInASquareShowsItsMiddle) {
  testsupport::HeadlessEngine headless("cover");
  ASSERT_TRUE(headless.Start(400, 400));
  // Four vertical bands, red | green | blue | yellow, in a 2:1 sprite.
  const uint8_t bands[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) rgba.insert(rgba.end(), bands[x / 16], bands[x / 16] + 4);
  RenderDevice* device = RenderContext::device();
  TextureHandle tex = device->CreateTexture(64, 32, rgba);
  auto sprite = std::make_shared<Sprite>(Sprite::Whole(tex, 64, 32));

  LoadSceneJson(*SceneManager::ActiveScene(), Json::parse(R"({"objects": [
    {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "orthographicSize": 2}]},
    {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas", "referenceResolution": [400, 400]}],
     "children": [{"name": "Back", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                   "components": [{"type": "Image", "coverRect": true}]}]}]})"), "cover");
  auto* image = SceneManager::Find("Back")->GetComponent<Image>();
  image->SetSprite(Asset<Sprite>(sprite));
  Engine::Frame(1.0f / 60);
  SceneRenderer::DrawFrame(true);
  PixelImage shot = device->ReadPixels();
  // The square shows the middle half: green on the left, blue on the right, and neither
  // red nor yellow (a stretched image would show all four bands).
  EXPECT_GT(shot.At(20, 200).g, 200);
  EXPECT_LT(shot.At(20, 200).r, 60);
  EXPECT_GT(shot.At(380, 200).b, 200);
  EXPECT_LT(shot.At(380, 200).g, 60);
}

}  // namespace
