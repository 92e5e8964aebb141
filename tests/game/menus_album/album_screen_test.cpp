// The album screen as a child sees it, at the three screen shapes the game meets (16:9,
// 4:3, 19.5:9): the home and style buttons, the title, the centred card with its stars
// and the page dots all on screen and clear of each other. With SCRIVLET_SHOTS set to a
// directory, each screen is also written there as a PNG to be looked at.
#include <cstdlib>
#include <string>
#include <vector>

#include "album_test_support.h"
#include "game/core/data_manager.h"
#include "game/menus/load_album_content.h"
#include "game/menus/scroll_snap_local.h"

using namespace albumtest;
using namespace scrivlet;

namespace {

// A letter-sized stand-in: an outline picture with two strokes, the first one traced.
void Letter(const std::string& name) {
  Json stroke = Json::parse(R"({"rect": {"sizeDelta": [90, 520]},
    "components": [{"type": "TracingPath", "fillMethod": "Linear", "firstNumber": "./Start", "secondNumber": "./Finish"}],
    "children": [
      {"name": "Fill", "tag": "Fill", "rect": {"sizeDelta": [90, 520]},
       "components": [{"type": "Image", "imageType": "Filled", "fillMethod": "Vertical"}]},
      {"name": "Curve", "rect": {"sizeDelta": [0, 0]}, "components": [{"type": "Curve", "points": ["./P0", "./P1"]}],
       "children": [{"name": "P0", "rect": {"anchoredPosition": [0, 230]}}, {"name": "P1", "rect": {"anchoredPosition": [0, -230]}}]},
      {"name": "Start", "rect": {"anchoredPosition": [0, 230], "sizeDelta": [60, 60]}, "components": [{"type": "Image"}]},
      {"name": "Finish", "rect": {"anchoredPosition": [0, -230], "sizeDelta": [60, 60]}, "components": [{"type": "Image"}]}]})");
  Json a = stroke, b = stroke;
  a["name"] = "Path-1-2";
  a["rect"]["anchoredPosition"] = {-120, 0};
  b["name"] = "Path-2-3";
  b["rect"]["anchoredPosition"] = {120, 0};
  Json t = Json::parse(R"({"rect": {"sizeDelta": [600, 600]},
    "components": [{"type": "Shape", "tracingPaths": ["./Content/Paths/Path-1-2", "./Content/Paths/Path-2-3"]}, {"type": "Animator"}],
    "children": [{"name": "Content", "rect": {"sizeDelta": [600, 600]},
                  "components": [{"type": "Image", "sprite": "images/ui/panel.png"}],
                  "children": [{"name": "Paths", "rect": {"sizeDelta": [600, 600]}}]}]})");
  t["name"] = name;
  t["children"][0]["children"][0]["children"] = Json::array({a, b});
  Templates::FromJson(name, t, name);
}

struct ScreenRect {
  std::string name;
  float x0, y0, x1, y1;
};

ScreenRect OnScreen(const std::string& name, const SceneObject* o) {
  auto c = o->rectTransform()->GetWorldCorners();
  ScreenRect r{name, 1e9f, 1e9f, -1e9f, -1e9f};
  for (const Vec3& w : c) {
    Vec3 s = Camera::main()->WorldToScreenPoint(w);
    r.x0 = std::min(r.x0, s.x), r.y0 = std::min(r.y0, s.y);
    r.x1 = std::max(r.x1, s.x), r.y1 = std::max(r.y1, s.y);
  }
  return r;
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

class AlbumScreen : public EngineTest {
 protected:
  void SetUp() override {}
};

TEST_F(AlbumScreen, EverythingIsOnScreenAndClearOfEachOther) {
  struct Shape {
    const char* name;
    int width, height;
  };
  const char* shots = std::getenv("SCRIVLET_SHOTS");
  for (const Shape& s : {Shape{"16x9", 1920, 1080}, Shape{"4x3", 1440, 1080}, Shape{"19.5x9", 2340, 1080}}) {
    SCOPED_TRACE(s.name);
    StartEngine(s.width / 2, s.height / 2);
    DataManager::SaveShapeStars(0, StarsNumber::THREE, "Test");
    DataManager::SaveShapeStars(1, StarsNumber::TWO, "Test");
    DataManager::SaveShapePathColor(0, -1, 1, 2, {0.95f, 0.3f, 0.3f, 1}, "Test");
    DataManager::SaveShapePathColor(0, -1, 2, 3, {0.2f, 0.6f, 0.95f, 1}, "Test");
    DataManager::SaveShapePathColor(1, -1, 1, 2, {0.3f, 0.8f, 0.3f, 1}, "Test");
    DataManager::SaveTracingModeValue(0);
    Json shapes = Json::array();
    for (int i = 0; i < 6; ++i) {
      std::string name = std::string(1, static_cast<char>('A' + i)) + "-test";
      Letter(name);
      shapes.push_back({{"template", {{"template", name}}}});
    }
    Json catalogue = {{"name", "TestLetters"},
                      {"components", Json::array({{{"type", "ShapesManager"},
                                                   {"shapePrefix", "Test"},
                                                   {"albumTitle", "images/pictures/apple.png"},
                                                   {"shapes", shapes}}})}};
    ASSERT_TRUE(LoadSceneJson(*SceneManager::ActiveScene(), {{"objects", Json::array({catalogue})}}, "catalogue"));
    Frames(1);
    ShapesManager::shapesManagerReference = "TestLetters";
    SceneManager::LoadScene("Album");
    Run(1);

    LoadAlbumContent* album = LoadAlbumContent::instance;
    ASSERT_NE(album, nullptr);
    ScrollSnapLocal* carousel = album->scrollSnapLocal.Get();
    ASSERT_EQ(carousel->itemCount(), 6);
    // One card in from the start, so cards show on both sides.
    carousel->ScrollToItem(1);
    Run(1);
    std::vector<ScreenRect> parts = {
        OnScreen("home", SceneManager::Find("Home")),
        OnScreen("style", SceneManager::Find("TracingMode")),
        OnScreen("title", SceneManager::Find("TitlePanel")),
        OnScreen("card", carousel->NearestItem()->gameObject()),
        OnScreen("dots", SceneManager::Find("PageDots")->child(0)),
    };
    ScreenRect dots = OnScreen("dots", SceneManager::Find("PageDots")->child(5));
    parts.back().x1 = dots.x1;
    const float w = static_cast<float>(s.width / 2), h = static_cast<float>(s.height / 2);
    for (const ScreenRect& p : parts) {
      EXPECT_GE(p.x0, 0) << p.name;
      EXPECT_GE(p.y0, 0) << p.name;
      EXPECT_LE(p.x1, w) << p.name;
      EXPECT_LE(p.y1, h) << p.name;
    }
    for (size_t i = 0; i < parts.size(); ++i)
      for (size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(Overlap(parts[i], parts[j])) << parts[i].name << " and " << parts[j].name;
    if (shots) {
      std::string file = std::string(shots) + "/album-" + s.name + ".png";
      Engine::ScheduleScreenshot(Time::frameCount + 1, file);
      Frames(1);
    }
    Engine::Shutdown();
    ClearTemplateCache();
  }
  StartEngine(960, 540);  // for TearDown
}

}  // namespace
