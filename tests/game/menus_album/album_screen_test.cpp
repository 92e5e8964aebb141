// The capitals' album as a child sees it, at the three screen shapes the game meets (16:9,
// 4:3, 19.5:9): the home and style buttons, the title, the centred card with its letter and
// stars, and the page dots all on screen and clear of each other. With SCRIVLET_SHOTS set
// to a directory, each screen is also written there as a PNG to be looked at.
#include <cstdlib>
#include <string>
#include <vector>

#include "album_test_support.h"
#include "engine/render/graphic.h"
#include "engine/ui/selectable.h"
#include "game/core/data_manager.h"
#include "game/menus/load_album_content.h"
#include "game/menus/scroll_snap_local.h"
#include "game/tracing/catalogues.h"

using namespace albumtest;
using namespace scrivlet;

namespace {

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
  // The capitals' catalogue as the game makes it, and its album opened on it.
  static void OpenCapitalsAlbum() {
    RegisterCatalogueTemplates();
    ASSERT_NE(InstantiateAs(Templates::Get("Uppercase"), "Uppercase", Vec3(0), Quat(1, 0, 0, 0)), nullptr);
    Frames(1);
    ShapesManager::shapesManagerReference = "Uppercase";
    SceneManager::LoadScene("Album");
    Run(1);
  }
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
    // A, three stars, every stroke traced; B, two stars, its first stroke traced.
    DataManager::SaveShapeStars(0, StarsNumber::THREE, "Uppercase");
    DataManager::SaveShapeStars(1, StarsNumber::TWO, "Uppercase");
    const Color colours[] = {{0.95f, 0.3f, 0.3f, 1}, {0.2f, 0.6f, 0.95f, 1}, {0.3f, 0.8f, 0.3f, 1}};
    for (int k = 0; k < 3; ++k) DataManager::SaveShapePathColor(0, -1, k + 1, k + 2, colours[k], "Uppercase");
    DataManager::SaveShapePathColor(1, -1, 1, 2, {0.6f, 0.3f, 0.9f, 1}, "Uppercase");
    DataManager::SaveTracingModeValue(0);
    ASSERT_NO_FATAL_FAILURE(OpenCapitalsAlbum());

    LoadAlbumContent* album = LoadAlbumContent::instance;
    ASSERT_NE(album, nullptr);
    ScrollSnapLocal* carousel = album->scrollSnapLocal.Get();
    ASSERT_EQ(carousel->itemCount(), 26);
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
    ScreenRect dots = OnScreen("dots", SceneManager::Find("PageDots"));
    parts.back() = dots;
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
    // The letter on its writing lines stays inside its card, above the stars.
    SceneObject* card = carousel->NearestItem()->gameObject();
    ScreenRect cardRect = OnScreen("card", card);
    ScreenRect letter = OnScreen("letter", card->Find("Button/Shape")->child(0)->Find("Content"));
    ScreenRect stars = OnScreen("stars", card->Find("Stars"));
    EXPECT_GE(letter.x0, cardRect.x0);
    EXPECT_LE(letter.x1, cardRect.x1);
    EXPECT_LE(letter.y1, cardRect.y1);
    EXPECT_GE(letter.y0, stars.y1 - 4) << "the stars sit below the letter";
    if (shots) {
      std::string file = std::string(shots) + "/album-" + s.name + ".png";
      Engine::ScheduleScreenshot(Time::frameCount + 1, file);
      Frames(1);
    }
    headless.Stop();
  }
}

}  // namespace

namespace {

// The style button carries a badge of the style the previews are drawn in, and a tap
// switches both.
TEST_F(AlbumScreen, TheStyleButtonShowsTheStyleInUse) {
  StartEngine(960, 540);
  DataManager::SaveTracingModeValue(1);  // line
  ASSERT_NO_FATAL_FAILURE(OpenCapitalsAlbum());
  SceneObject* button = SceneManager::Find("TracingMode");
  ASSERT_NE(button, nullptr);
  auto fillShown = [&] { return AsTintable(button->Find("FillBadge")->GetComponent<Image>())->tint().a > 0.5f; };
  EXPECT_FALSE(fillShown()) << "the line badge shows";
  Tap(ScreenOf(button));
  Run(0.5f);
  EXPECT_EQ(DataManager::GetTracingModeValue(), 0);
  EXPECT_TRUE(fillShown()) << "the fill badge covers the line one";
  Tap(ScreenOf(button));
  Run(0.5f);
  EXPECT_EQ(DataManager::GetTracingModeValue(), 1);
  EXPECT_FALSE(fillShown());
}

}  // namespace
