// The album on the real road: from the main menu's tracing panel to the capitals' album,
// a tap on a letter opens it in the tracing scene, and the album's home button goes back.
// Progress written as a finished level writes it shows up on the next visit.
#include "album_test_support.h"
#include "engine/ui/button.h"
#include "game/core/data_manager.h"
#include "game/menus/canvas_changer.h"
#include "game/menus/load_album_content.h"
#include "game/menus/scene_loader.h"
#include "game/menus/scroll_snap_local.h"
#include "game/rating/stars_rate.h"

using namespace albumtest;
using namespace scrivlet;

namespace {

class AlbumRoad : public EngineTest {
 protected:
  static SceneObject* At(const std::string& path) {
    size_t slash = path.find('/');
    SceneObject* root = SceneManager::Find(path.substr(0, slash));
    return root && slash != std::string::npos ? root->Find(path.substr(slash + 1)) : root;
  }
  static void TapAt(const std::string& path) {
    SceneObject* o = At(path);
    ASSERT_NE(o, nullptr) << path;
    Tap(ScreenOf(o));
  }
  static bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  static bool InScene(const char* name) {
    return SceneManager::ActiveSceneName() == name && (!SceneLoader::instance || !SceneLoader::instance->changing);
  }
  static std::string Stars(int item) {
    SceneObject* card = LoadAlbumContent::instance->contentTransform->gameObject()->child(item);
    std::string out;
    for (auto& s : card->Find("Stars")->GetComponent<StarsRate>()->stars)
      out += s->sprite.path().find("star-on") != std::string::npos ? '*' : '.';
    return out + (card->Find("Lock")->activeSelf() ? " locked" : "");
  }
  void SetUp() override {
    EngineTest::SetUp();
    CanvasChanger::started = false;  // as in a new process: the menu opens on the activities
  }
  void OpenCapitals() {
    ASSERT_TRUE(SceneManager::LoadScene("Main"));
    Run(0.6f);
    TapAt("Canvas/Activities/Tracing");
    Run(0.6f);
    TapAt("Canvas/TracingCategories/Uppercase");
    ASSERT_TRUE(RunUntil([] { return InScene("Album"); }, 3));
    Run(0.5f);
  }
};

TEST_F(AlbumRoad, FromTheMenuToALetterAndHome) {
  OpenCapitals();
  LoadAlbumContent* album = LoadAlbumContent::instance;
  ASSERT_NE(album, nullptr);
  EXPECT_EQ(album->scrollSnapLocal->itemCount(), 26);
  EXPECT_EQ(Stars(0), "...");
  EXPECT_EQ(Stars(1), "... locked") << "a fresh store: only the first letter is open";

  TapAt("Canvas/Home");
  ASSERT_TRUE(RunUntil([] { return InScene("Main"); }, 3));

  Run(0.6f);
  TapAt("Canvas/TracingCategories/Uppercase");
  ASSERT_TRUE(RunUntil([] { return InScene("Album"); }, 3));
  Run(0.5f);
  SceneObject* a = LoadAlbumContent::instance->scrollSnapLocal->NearestItem()->gameObject();
  Tap(ScreenOf(a->Find("Button")));
  ASSERT_TRUE(RunUntil([] { return InScene("Game"); }, 3));
  EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 0);
  EXPECT_EQ(ShapesManager::shapesManagerReference, "Uppercase");
}

TEST_F(AlbumRoad, ANewVisitShowsTheLatestProgress) {
  // What a finished A leaves behind: three stars, its strokes' colours, B unlocked.
  DataManager::SaveShapeStars(0, StarsNumber::THREE, "Uppercase");
  DataManager::SaveShapeLockedStatus(1, false, "Uppercase");
  for (int k = 1; k <= 3; ++k) DataManager::SaveShapePathColor(0, -1, k, k + 1, {0.2f, 0.5f, 0.9f, 1}, "Uppercase");
  OpenCapitals();
  EXPECT_EQ(Stars(0), "***");
  EXPECT_EQ(Stars(1), "...");
  EXPECT_EQ(Stars(2), "... locked");
  EXPECT_EQ(LoadAlbumContent::instance->spawnedTracingPaths.size(), 3u) << "A's three strokes in colour";
}

}  // namespace
