// The win dialog's two celebrations on the authored dialog: the mascot rising, the earned
// stars lighting half a second apart and the mascot leaving; or the catalogue's trophy
// growing from nothing. Timings follow the dialog's own show animation, whose event starts
// the star fade.
#include <optional>

#include "game/rating/progress.h"
#include "game/rating/timer.h"
#include "game/rating/win_dialog.h"
#include "tests/game/menus/menus_test_support.h"

namespace menustest {
namespace {

using namespace scrivlet;

// When things happened, in seconds after Show().
struct Timeline {
  // One slot a star, first to third. An empty slot means the star never lit while Watch() was
  // looking, which is how the tests tell "never" from "late".
  std::optional<double> lit[3];
  std::optional<double> pobbleShown, pobbleAtMid, pobbleLeaves, pobbleOut, trophyFull;
};

class WinDialogFlow : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::RegisterScene("Stage", [](Scene& s) {
      LoadSceneJson(s, Json::parse(R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "orthographicSize": 5.4}]},
        {"name": "Level", "components": [{"type": "Timer", "progress": "Level:Progress"}, {"type": "Progress"}]},
        {"name": "Canvas", "rect": {"sizeDelta": [1920, 1080]}, "components": [{"type": "Canvas"}],
         "children": [{"template": "WinDialog"}]}]})"), "stage");
    });
    // The dialog comes from its template inside the canvas, so one frame runs before it is looked
    // up and its references are checked.
    SceneManager::LoadScene("Stage");
    Frames(1);
    dialog = SceneManager::FindObjectOfType<WinDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->WinDialogAnimator && dialog->firstStarFading && dialog->thirdStarFading) << "found by name";
    ASSERT_TRUE(dialog->Pobble && dialog->Trophy);
    EXPECT_FALSE(dialog->Pobble->gameObject()->activeSelf());
  }
  // `selected` counts from zero in a catalogue of ten: 2 is the third shape, 9 the last. The tests
  // call this before Show(), because the catalogue and the shape decide which celebration plays.
  void Catalogue(const std::string& name, const std::string& prefix, const std::string& label, int selected) {
    AddCatalogue(name, prefix, 10, label);
    ShapesManager::shapesManagerReference = name;
    ShapesManager::Shape::selectedShapeID = selected;
  }
  static bool Lit(Animator* a) { return a->GetBool("Running"); }
  // Runs whole frames and notes the first one on which each thing is seen, so a time can be late
  // by up to a step. Times count from the call, so no frame may run between Show() and Watch(). A
  // negative `hideAt` never hides.
  Timeline Watch(float seconds, float hideAt = -1) {
    Timeline tl;
    double t0 = Time::time;
    Animator* stars[3] = {dialog->firstStarFading.Get(), dialog->secondStarFading.Get(), dialog->thirdStarFading.Get()};
    for (int f = 0; f < static_cast<int>(seconds / kStep); ++f) {
      Frames(1);
      double t = Time::time - t0;
      // The window is one step wide, so Hide() comes on the frame that reaches `hideAt` and isn't
      // repeated on later ones. The samples below are taken after it, in the same pass.
      if (hideAt >= 0 && t >= hideAt && t < hideAt + kStep) dialog->Hide();
      for (int i = 0; i < 3; ++i)
        if (!tl.lit[i] && Lit(stars[i])) tl.lit[i] = t;
      float y = dialog->Pobble->anchoredPosition().y;
      if (!tl.pobbleShown && dialog->Pobble->gameObject()->activeSelf()) tl.pobbleShown = t;
      if (!tl.pobbleAtMid && y >= WinDialog::kPobbleMidY - 1e-3f) tl.pobbleAtMid = t;
      // Strictly above the middle by the same slack that line of arrival allows below it, so a
      // mascot resting at the middle counts as arrived but not as leaving.
      if (!tl.pobbleLeaves && y > WinDialog::kPobbleMidY + 1e-3f) tl.pobbleLeaves = t;
      if (!tl.pobbleOut && y >= WinDialog::kPobbleOutY - 1e-3f) tl.pobbleOut = t;
      if (!tl.trophyFull && dialog->Trophy->gameObject()->activeSelf() && dialog->Trophy->localScale().x >= 1)
        tl.trophyFull = t;
    }
    return tl;
  }
  WinDialog* dialog = nullptr;
};

// Two and a half frames: a moment is only seen at a frame's end, and the gaps compared below
// subtract two such moments.
constexpr double kTol = 2.5 * kStep;
// The show animation's event starts the fade 0.3 s after Show().
constexpr double kFadeStart = 0.3;

TEST_F(WinDialogFlow, TwoStarsOnTheThirdOfTenShapes) {
  Catalogue("UppercaseShapesManager", "Uppercase", "Letter", 2);
  Progress::instance->starsNumber = StarsNumber::TWO;
  dialog->Show();
  EXPECT_TRUE(dialog->visible);
  // Long enough for the whole course: stars at 0.3 and 0.8 s, the mascot leaving at 0.8 + 1.5 =
  // 2.3 s and out at 2.3 + 1.5 = 3.8 s.
  Timeline tl = Watch(4.5f);
  ASSERT_TRUE(tl.pobbleAtMid && tl.lit[0] && tl.lit[1] && tl.pobbleLeaves && tl.pobbleOut);
  EXPECT_NEAR(*tl.pobbleAtMid, 1.5, kTol) << "the mascot rises in 1.5 s";
  EXPECT_NEAR(*tl.lit[0], kFadeStart, kTol);
  EXPECT_NEAR(*tl.lit[1] - *tl.lit[0], 0.5, kTol) << "stars half a second apart";
  EXPECT_FALSE(tl.lit[2]) << "two stars earned, two lit";
  EXPECT_NEAR(*tl.pobbleLeaves - *tl.lit[1], 1.5, kTol) << "the mascot leaves 1.5 s after the last star";
  EXPECT_NEAR(*tl.pobbleOut - *tl.pobbleLeaves, 1.5, kTol);
  EXPECT_TRUE(At("Canvas/WinDialog/Panel/Stars")->activeSelf());
  EXPECT_FALSE(At("Canvas/WinDialog/Panel/Praise")->activeSelf());
  EXPECT_FALSE(dialog->Trophy->gameObject()->activeSelf());
}

TEST_F(WinDialogFlow, TheLastShapeOfACatalogueGrowsItsTrophyInstead) {
  struct Case {
    const char* catalogue;
    const char* prefix;
    const char* label;
    // Index into the dialog's Trophies, whose order is not the order of the cases below.
    size_t trophy;
  };
  for (const Case& c : {Case{"LowercaseShapesManager", "Lowercase", "Letter", 1},
                        Case{"UppercaseShapesManager", "Uppercase", "Letter", 0},
                        Case{"NumbersShapesManager", "Number", "Number", 2},
                        Case{"ShapesShapesManager", "Shapes", "Shapes", 3},
                        Case{"WordsShapesManager", "Word", "Word", 4}}) {
    SCOPED_TRACE(c.catalogue);
    // One dialog serves all the cases, so each round hides what the last one left on screen before
    // it shows the next trophy.
    dialog->Hide();
    Catalogue(c.catalogue, c.prefix, c.label, 9);
    dialog->Show();
    // The trophy's celebration leaves `visible` false even though Show() was called; only the star
    // celebration is expected to set it.
    EXPECT_FALSE(dialog->visible);
    EXPECT_EQ(dialog->Trophy->GetComponent<Image>()->sprite, dialog->Trophies[c.trophy]);
    // At most one frame's share of the growth may already have happened inside Show().
    EXPECT_LE(dialog->Trophy->localScale().x, kStep / WinDialog::kTrophySeconds + 1e-4f) << "from nothing";
    // Runs well past 0.3 s, when a star fade would have begun, so the missing stars and mascot
    // below mean something.
    Timeline tl = Watch(1.5f);
    ASSERT_TRUE(tl.trophyFull);
    EXPECT_NEAR(*tl.trophyFull, 0.5, kTol);
    EXPECT_FALSE(tl.pobbleShown) << "no mascot";
    EXPECT_FALSE(tl.lit[0]) << "no star fade";
  }
}

TEST_F(WinDialogFlow, UntimedPlayHidesTheStarsAndTheMascotLeavesAlone) {
  Catalogue("UppercaseShapesManager", "Uppercase", "Letter", 0);
  GameModeManager::tracingInfiniteMode = true;
  dialog->Show();
  EXPECT_FALSE(At("Canvas/WinDialog/Panel/Stars")->activeSelf());
  EXPECT_TRUE(At("Canvas/WinDialog/Panel/Praise")->activeSelf()) << "a picture of praise in the stars' place";
  Timeline tl = Watch(3.5f);
  ASSERT_TRUE(tl.pobbleLeaves);
  // With no stars to wait for, the 1.5 s before leaving count from the start of the fade: 0.3 +
  // 1.5 = 1.8 s.
  EXPECT_NEAR(*tl.pobbleLeaves, kFadeStart + 1.5, kTol);
  for (auto& l : tl.lit) EXPECT_FALSE(l);
}

TEST_F(WinDialogFlow, HidingDuringTheStarFadeStopsEverything) {
  Catalogue("UppercaseShapesManager", "Uppercase", "Letter", 0);
  Progress::instance->starsNumber = StarsNumber::THREE;
  dialog->Show();
  // Hiding at 0.6 s falls between the first star (0.3 s) and the second (0.8 s). Left alone, three
  // stars would end at 1.3 s and the mascot would leave at 2.8 s, so four seconds would show
  // either one.
  Timeline tl = Watch(4, 0.6f);
  ASSERT_TRUE(tl.lit[0]);
  EXPECT_FALSE(tl.lit[1]) << "no star lights after Hide";
  EXPECT_FALSE(tl.pobbleLeaves) << "the mascot doesn't move out";
  EXPECT_FALSE(dialog->Pobble->gameObject()->activeSelf());
  // The timeline remembers that this star was lit; the animator itself must have been switched
  // back by Hide().
  EXPECT_FALSE(dialog->firstStarFading->GetBool("Running")) << "lit stars are cleared";
  EXPECT_FALSE(dialog->WinDialogAnimator->GetBool("Running"));
}

TEST(WinDialogStars, StarCounts) {
  EXPECT_EQ(WinDialog::GetStarCount(StarsNumber::ZERO), 0);
  EXPECT_EQ(WinDialog::GetStarCount(StarsNumber::ONE), 1);
  EXPECT_EQ(WinDialog::GetStarCount(StarsNumber::THREE), 3);
  // A value outside the enum counts as no stars.
  EXPECT_EQ(WinDialog::GetStarCount(static_cast<StarsNumber>(7)), 0);
}

}  // namespace
}  // namespace menustest
