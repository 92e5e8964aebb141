// Scene changes behind the fading overlay, the main menu's panels, the road from the logo
// to a catalogue's album, and the back key — on the real scenes where they exist.
#include <cmath>

#include "engine/scene/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "game/core/audio_sources.h"
#include "game/core/black_area.h"
#include "game/core/dialog.h"
#include "game/menus/escape_event.h"
#include "game/menus/scene_loader.h"
#include "game/menus/ui_events.h"
#include "game/tracing/game_manager.h"
#include "tests/game/menus/menus_test_support.h"

namespace menustest {
namespace {

using namespace scrivlet;

// Follows a scene change from request to finished fade, using taps that are counted to tell
// whether the overlay or the screen below received them. Each BuildScreen screen carries its own
// Counter, so the count starts at zero again once another screen has loaded. SceneLoader works
// across frames, so a test makes a request and then advances frames until the active scene or the
// loader's state shows the result. The later tests load the real Logo and Main scenes and judge
// the menu by its panels' CanvasGroups.
struct Counter : Component {
  int count = 0;
  void Hit() { ++count; }
};

// A screen with a UIEvents and one full-screen button that counts its clicks.
void BuildScreen(Scene& s) {
  LoadSceneJson(s, Json::parse(R"({"objects": [
    {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "orthographicSize": 5.4}]},
    {"name": "UI", "components": [{"type": "UIEvents"}, {"type": "Counter"}]},
    {"name": "Canvas", "rect": {"sizeDelta": [1920, 1080]}, "components": [{"type": "Canvas"}],
     "children": [{"name": "Button", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                   "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": "UI:Counter", "handler": "Hit"}]}]}]}]})"),
                "screen");
}

class SceneFlow : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The JSON in BuildScreen refers to the component and its click handler by these strings, so
    // both are registered before a screen is loaded.
    ComponentRegistry::Register<Counter>("Counter");
    ComponentRegistry::Handler("Hit", &Counter::Hit);
    SceneManager::RegisterScene("ScreenA", BuildScreen);
    SceneManager::RegisterScene("ScreenB", BuildScreen);
    SceneManager::RegisterScene("TestAlbum", BuildScreen);
  }
  static SceneLoader* MakeLoader() {
    SceneObject* t = Templates::Get("SceneLoader");
    // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns a pointer.
    EXPECT_NE(t, nullptr);
    InstantiateAs(t, "SceneLoader", Vec3(0), Quat(1, 0, 0, 0));
    return SceneLoader::instance;
  }
  static int Clicks() { return SceneManager::Find("UI")->GetComponent<Counter>()->count; }
  static CanvasGroup* Panel(const char* name) {
    SceneObject* o = At(std::string("Canvas/") + name);
    return o ? o->GetComponent<CanvasGroup>() : nullptr;
  }
  // Looks at all six panels, not just the wanted one, so a panel that is still half faded or still
  // takes touches behind the right one fails too. Call it only after the fades have had time to
  // end, as alpha must match to 1e-4.
  static void ExpectShown(const char* shown) {
    for (const char* p : {"Activities", "TracingCategories", "TracingWordCategories", "FollowTheLineCategories",
                          "LetterConnectCategories", "MatchItCategories"}) {
      CanvasGroup* g = Panel(p);
      ASSERT_NE(g, nullptr) << p;
      bool on = std::string(p) == shown;
      EXPECT_NEAR(g->alpha, on ? 1.0f : 0.0f, 1e-4f) << p;
      EXPECT_EQ(g->blocksRaycasts, on) << p;
      EXPECT_EQ(g->interactable, on) << p;
    }
  }
};

TEST_F(SceneFlow, ASceneChangeFadesInTenStepsBlocksTouchesLoadsAndFadesOut) {
  SceneManager::LoadScene("ScreenA");
  SceneLoader* loader = MakeLoader();
  ASSERT_NE(loader, nullptr);
  Frames(1);
  EXPECT_FALSE(loader->gameObject()->activeSelf()) << "idle: the overlay is off";
  // The middle of the 960 by 540 screen. The button is anchored to fill the canvas, so a tap here
  // hits it unless something lies on top.
  Tap(Vec2(480, 270));
  EXPECT_EQ(Clicks(), 1);

  SceneLoader::Load(UIEvents::instance, "ScreenB");
  CanvasGroup* group = loader->canvasGroup.Get();
  std::vector<float> rises;
  double start = Time::realtimeSinceStartup, opaqueAt = 0;
  float last = group->alpha;
  bool tapped = false;
  // Samples alpha once a frame and records each rise as one step. The two-second limit ends the
  // loop if the scene never changes, and the ASSERT after it then reports that.
  while (SceneManager::ActiveSceneName() == "ScreenA" && Time::realtimeSinceStartup - start < 2) {
    Frames(1);
    if (group->alpha > last + 1e-4f) rises.push_back(group->alpha - last);
    if (group->alpha >= 1 && opaqueAt == 0) opaqueAt = Time::realtimeSinceStartup;
    last = group->alpha;
    // Tap runs two frames of its own, but the count of steps survives it. The threshold is first
    // seen on the frame of a step, say k. The tap covers k+1 and k+2 and the loop's next sample is
    // k+3, so only the step at k+2 falls in between.
    if (!tapped && group->alpha > 0.3f) {
      tapped = true;
      EXPECT_TRUE(group->blocksRaycasts);
      Tap(Vec2(480, 270));
      EXPECT_EQ(Clicks(), 1) << "the overlay takes the tap meant for the screen below";
    }
  }
  ASSERT_EQ(SceneManager::ActiveSceneName(), "ScreenB");
  ASSERT_EQ(rises.size(), 10u) << "ten steps of 0.1";
  for (float r : rises) EXPECT_NEAR(r, 0.1f, 1e-4f);
  // Ten steps of two frames and one frame to get going make 21 frames, or 0.35 s. The tolerance is
  // two and a half frames, about 0.04 s.
  EXPECT_NEAR(opaqueAt - start, 10 * 2 * kStep + kStep, 2.5 * kStep) << "a step every 0.03 s (two frames at 60/s)";

  // The new scene comes up behind an opaque overlay that then fades away.
  EXPECT_NEAR(group->alpha, 1.0f, 1e-4f);
  EXPECT_TRUE(RunUntil([&] { return !loader->gameObject()->activeSelf(); }, 1));
  EXPECT_NEAR(group->alpha, 0.0f, 1e-4f);
  EXPECT_FALSE(group->blocksRaycasts);
  Tap(Vec2(480, 270));
  // The count is read from ScreenB's own Counter, which began at zero, so the 1 is this tap and
  // not the one made on ScreenA.
  EXPECT_EQ(Clicks(), 1) << "the new screen's button answers";
}

TEST_F(SceneFlow, RequestsThatCantOrNeedntLoadLeaveTheScreenAsItIs) {
  SceneManager::LoadScene("ScreenA");
  SceneLoader* loader = MakeLoader();
  Frames(1);
  struct Case {
    const char* name;
    const char* scene;
    // The two refusals differ here: a scene that isn't there leaves the overlay object inactive,
    // while an empty name leaves it active but transparent and letting touches through.
    bool overlayLeftOn;
    const char* log;
  };
  for (const Case& c : {Case{"an activity not built yet", "Follow the Line", false, "isn't there yet"},
                        Case{"no scene name", "", true, nullptr}}) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    SceneLoader::Load(UIEvents::instance, c.scene);
    Run(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "ScreenA");
    EXPECT_EQ(loader->gameObject()->activeSelf(), c.overlayLeftOn);
    EXPECT_NEAR(loader->canvasGroup->alpha, 0.0f, 1e-4f) << "transparent";
    EXPECT_FALSE(loader->canvasGroup->blocksRaycasts);
    if (c.log) {
      EXPECT_TRUE(Logged(log, LogLevel::Warning, c.log));
    }
    Tap(Vec2(480, 270));
  }
  // ScreenA stays loaded through both cases, so its Counter adds up one tap from each.
  EXPECT_EQ(Clicks(), 2) << "touches still reach the screen";

  // A second request while a change is under way (a child tapping twice) is ignored.
  SceneLoader::Load(UIEvents::instance, "ScreenB");
  // Three frames are far short of the twenty or so that the fade needs, so the next request
  // arrives in the middle of the change.
  Frames(3);
  SceneLoader::Load(UIEvents::instance, "TestAlbum");
  EXPECT_TRUE(RunUntil([&] { return !loader->changing; }, 2));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "ScreenB");
}

TEST_F(SceneFlow, FromTheLogoToMainAndOnToACataloguesAlbumAndBack) {
  ShapesManager* upper = AddCatalogue("Uppercase", "Uppercase", 3);
  // The catalogue's own sceneName decides where its category card leads, here to the plain
  // TestAlbum screen. AddCatalogue makes the object persistent, so it is still there after the
  // changes from Logo to Main and on.
  upper->sceneName = "TestAlbum";
  ASSERT_TRUE(SceneManager::LoadScene("Logo"));
  Frames(1);
  ASSERT_NE(AudioSources::instance, nullptr);
  ASSERT_NE(SceneLoader::instance, nullptr);
  EXPECT_EQ(AudioSources::instance->gameObject()->scene(), SceneManager::PersistentScene());
  EXPECT_EQ(SceneLoader::instance->gameObject()->scene(), SceneManager::PersistentScene());
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Logo");

  ASSERT_TRUE(RunUntil([] { return SceneManager::ActiveSceneName() == "Main"; }, 4)) << "the logo hands over";
  EXPECT_FALSE(SceneLoader::instance->gameObject()->activeSelf()) << "directly, without the overlay";
  EXPECT_EQ(SceneManager::FindObjectsOfType<AudioSources>().size(), 1u) << "Main's manager list makes no second copy";
  Run(0.6f);
  ExpectShown("Activities");

  // Set to a different activity first, so the check below proves that the button itself switched
  // the mode.
  GameModeManager::currentGameMode = GameMode::MATCHIT;
  Tap("Canvas/Activities/Tracing");
  EXPECT_EQ(GameModeManager::currentGameMode, GameMode::TRACING);
  Run(0.6f);
  ExpectShown("TracingCategories");

  Tap("Canvas/TracingCategories/Uppercase");
  EXPECT_EQ(ShapesManager::shapesManagerReference, "Uppercase");
  ASSERT_TRUE(RunUntil([] { return SceneManager::ActiveSceneName() == "TestAlbum"; }, 2));
  // The new scene is active while the overlay is still fading out. A request made during that time
  // would be ignored, so the test waits for the change to end before asking for Main.
  ASSERT_TRUE(RunUntil([] { return !SceneLoader::instance->changing; }, 1));

  // Home again: the menu reopens the categories of the activity last played.
  SceneLoader::Load(UIEvents::instance, "Main");
  ASSERT_TRUE(RunUntil([] { return SceneManager::ActiveSceneName() == "Main"; }, 2));
  Run(0.8f);
  ExpectShown("TracingCategories");

  // The back key leaves the categories for the activities.
  PressKey(Key::Escape);
  Run(0.6f);
  ExpectShown("Activities");
}

TEST_F(SceneFlow, UnbuiltActivitiesButtonsWarnAndStay) {
  ASSERT_TRUE(SceneManager::LoadScene("Main"));
  Run(0.6f);
  struct Case {
    const char* panelButton;
    const char* panel;
    const char* category;
  };
  for (const Case& c : {Case{"Canvas/Activities/FollowTheLine", "FollowTheLineCategories", "Canvas/FollowTheLineCategories/Animals"},
                        Case{"Canvas/Activities/LetterConnect", "LetterConnectCategories", "Canvas/LetterConnectCategories/Food"},
                        Case{"Canvas/Activities/MatchIt", "MatchItCategories", "Canvas/MatchItCategories/Colours"}}) {
    SCOPED_TRACE(c.panel);
    Tap(c.panelButton);
    Run(0.6f);
    ExpectShown(c.panel);
    // Capturing starts only after the panel has opened, so the warning found must come from the
    // tap on the category card.
    LogCapture log;
    Tap(c.category);
    Run(0.5f);
    EXPECT_TRUE(Logged(log, LogLevel::Warning, "isn't part of the game yet"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
    Tap("Canvas/" + std::string(c.panel) + "/Back");
    Run(0.6f);
    ExpectShown("Activities");
  }
}

TEST_F(SceneFlow, TheBackKeyClosesEveryOpenDialogFirstAndOnlyThenGoesBack) {
  SceneManager::LoadScene("ScreenA");
  SceneObject* canvas = SceneManager::Find("Canvas");
  SceneObject* black = Instantiate(Templates::Get("BlackArea"), canvas);
  SceneObject* ui = SceneManager::Find("UI");
  auto* esc = ui->AddComponent<EscapeEvent>();
  // Here Clicks() counts back actions: the listener raises the same Counter that the screen's
  // button uses.
  esc->escapeEvent.AddListener([] { SceneManager::Find("UI")->GetComponent<Counter>()->Hit(); });
  // A tracing session frozen by its reset question.
  SceneObject* session = SceneObject::Create("Session");
  auto* gm = session->AddComponent<GameManager>();
  Frames(1);
  std::vector<Dialog*> dialogs;
  // Two dialogs are open at once, so a press that closed only one of them would fail.
  for (const char* name : {"ResetShapeConfirmDialog", "OtherDialog"}) {
    SceneObject* d = InstantiateAs(Templates::Get("ConfirmDialog"), name, Vec3(0), Quat(1, 0, 0, 0), canvas);
    dialogs.push_back(d->GetComponent<Dialog>());
  }
  Frames(1);
  for (Dialog* d : dialogs) d->Show(false);
  // The dialogs are shown directly and not through UIEvents::ResetShape, which would have stopped
  // play, so the test stops it by hand.
  gm->DisableGameManager();
  Run(0.4f);
  ASSERT_TRUE(black->activeSelf());

  PressKey(Key::Escape);
  EXPECT_EQ(Clicks(), 0) << "the first press only closes dialogs";
  for (Dialog* d : dialogs) EXPECT_FALSE(d->visible);
  EXPECT_TRUE(gm->isRunning) << "closing the reset question gives play back";
  // Closing has two stages. Each dialog's visible flag and the black area go off with the key
  // press, while the dialog objects stay active until their animation ends, hence the wait before
  // activeSelf is checked.
  EXPECT_FALSE(black->activeSelf());
  Run(0.4f);
  for (Dialog* d : dialogs) EXPECT_FALSE(d->gameObject()->activeSelf()) << "closed by their animation";

  PressKey(Key::Escape);
  EXPECT_EQ(Clicks(), 1) << "the second press is the screen's own back action";
}

}  // namespace
}  // namespace menustest
