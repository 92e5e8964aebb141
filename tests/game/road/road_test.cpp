// The whole road a child plays, in one process on the real scenes and the real store:
// logo, main menu, the tracing panel, the capitals' album, the letter A traced with a
// finger along its strokes, the win dialog, the next letter after five seconds, home to the
// album and the menu, and the album showing what was won, again after a restart.
// Every touch goes through the engine's input scripts, as a replayed session would.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/engine.h"
#include "engine/render/camera.h"
#include "engine/render/graphic.h"
#include "engine/render/render_context.h"
#include "engine/render/render_device.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas_group.h"
#include "game/core/data_manager.h"
#include "game/core/game_mode_manager.h"
#include "game/core/shapes_manager.h"
#include "game/game.h"
#include "game/menus/load_album_content.h"
#include "game/menus/scene_loader.h"
#include "game/menus/scroll_snap_local.h"
#include "game/rating/stars_rate.h"
#include "game/rating/win_dialog.h"
#include "game/tracing/curve.h"
#include "game/tracing/game_manager.h"
#include "game/tracing/shape.h"
#include "game/tracing/tracing_path.h"
#include "tests/support/headless.h"

namespace {

using namespace engine;
using namespace scrivlet;
using nlohmann::json;

const Color kRedPencil{240 / 255.0f, 69 / 255.0f, 58 / 255.0f, 1};

class Road : public testsupport::HeadlessTest {
 protected:
  // A new process on the same data directory, opening at the logo as the app does. The
  // road reads no pixels, so a small screen will do (drawing is most of a frame's cost).
  void Launch(const std::string& trace = "") {
    ASSERT_TRUE(headless.Start(testsupport::kSmallWidth, testsupport::kSmallHeight));
    StartGame(trace);
    if (trace.empty()) {
      ASSERT_TRUE(SceneManager::LoadScene("Logo"));
    }
    Frames(1);
    ASSERT_EQ(SceneManager::ActiveSceneName(), trace.empty() ? "Logo" : "Game");
  }
  // The process ends: only the store's file is left.
  void Quit() { headless.Stop(); }

  static bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / testsupport::kStep); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  // On this screen, with no fade still running.
  static bool InScene(const std::string& name) {
    return SceneManager::ActiveSceneName() == name && (!SceneLoader::instance || !SceneLoader::instance->changing);
  }
  static void WaitFor(const std::string& scene) {
    ASSERT_TRUE(RunUntil([&] { return InScene(scene); }, 5)) << "still on " << SceneManager::ActiveSceneName();
    Run(0.6f);  // panels and carousels settle
  }

  // Plays a script to its end; `events` count frames from the next one (a script's frames
  // are the engine's frame numbers).
  static void Play(json events) {
    long first = Time::frameCount + 1, last = 0;
    for (json& e : events) {
      last = std::max(last, e.value("frame", 0L));
      e["frame"] = first + e.value("frame", 0L);
    }
    ASSERT_TRUE(Engine::UseInputScript({{"events", events}}, "road"));
    Frames(static_cast<int>(last) + 2);
  }
  static void BackKey() { Play(json::array({{{"frame", 0}, {"type", "key"}, {"key", "Back"}, {"phase", "press"}}})); }
  static SceneObject* At(const std::string& path) {
    size_t slash = path.find('/');
    SceneObject* root = SceneManager::Find(path.substr(0, slash));
    return root && slash != std::string::npos ? root->Find(path.substr(slash + 1)) : root;
  }
  static Vec2 ScreenOf(const SceneObject* o) { return Vec2(Camera::main()->ScreenCentreOf(o)); }
  // A click on an object: by its name when the name is unique on screen, else at its place.
  static void Click(SceneObject* o) {
    ASSERT_NE(o, nullptr);
    json at = SceneManager::Find(o->name) == o ? json{{"object", o->name}}
                                               : json{{"screen", {ScreenOf(o).x, Screen::height - ScreenOf(o).y}}};
    Play(json::array({{{"frame", 0}, {"type", "mouse"}, {"phase", "down"}, {"at", at}},
                      {{"frame", 1}, {"type", "mouse"}, {"phase", "up"}, {"at", at}}}));
  }
  static void Click(const std::string& path) {
    SceneObject* o = At(path);
    ASSERT_NE(o, nullptr) << path;
    Click(o);
  }

  // Drags the mouse along every stroke of the item on screen (or only stroke `only`),
  // through its checkpoints.
  static void TraceItem(int only = -1) {
    Shape* shape = GameManager::instance->shape.Get();
    ASSERT_NE(shape, nullptr);
    json events = json::array();
    long frame = 0;
    for (size_t s = 0; s < shape->tracingPaths.size(); ++s) {
      if (only >= 0 && static_cast<int>(s) != only) continue;
      TracingPath* path = shape->tracingPaths[s].Get();
      ASSERT_TRUE(path && path->curve);
      std::vector<Vec2> points;
      for (auto& t : path->curve->points) points.push_back(Vec2(t->position()));
      ASSERT_FALSE(points.empty());
      auto add = [&](const char* phase, Vec2 world) {
        events.push_back({{"frame", frame++}, {"type", "mouse"}, {"phase", phase}, {"at", {{"world", {world.x, world.y}}}}});
      };
      add("down", points.front());
      for (size_t i = 1; i < points.size(); ++i) {
        Vec2 a = points[i - 1], b = points[i];
        int n = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / 0.12f)));
        for (int k = 1; k <= n; ++k) add("move", a + (b - a) * (static_cast<float>(k) / n));
      }
      frame += 2;
      add("up", points.back());
      frame += 10;
    }
    Play(events);
  }

  static LoadAlbumContent* album() { return LoadAlbumContent::instance; }
  static SceneObject* card(int i) { return album()->contentTransform->gameObject()->child(i); }
  // A card's stars and lock: "**." for two stars, " locked" when closed.
  static std::string Card(int i) {
    std::string out;
    for (auto& s : card(i)->Find("Stars")->GetComponent<StarsRate>()->stars)
      out += s->sprite.path().find("star-on") != std::string::npos ? '*' : '.';
    return out + (card(i)->Find("Lock")->activeSelf() ? " locked" : "");
  }
  static bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
  }
  static float Alpha(const std::string& panel) { return At("Canvas/" + panel)->GetComponent<CanvasGroup>()->alpha; }

  // The menu to the capitals' album, from whichever panel the menu opens on.
  void OpenCapitals() {
    if (Alpha("TracingCategories") < 0.5f) {
      Click("Canvas/Activities/Tracing");
      Run(0.8f);
    }
    Click("Canvas/TracingCategories/Uppercase");
    WaitFor("Album");
    ASSERT_NE(album(), nullptr);
  }
  // What the album shows after A was traced in red: three stars, its strokes in red, B open.
  // (A visit that finds A as it was shows its kept picture, without a copy of the letter
  // whose strokes could be looked at.)
  void ExpectAlbumAfterA() {
    EXPECT_EQ(Card(0), "***");
    EXPECT_EQ(Card(1), "...");
    EXPECT_EQ(Card(2), "... locked");
    EXPECT_GT(RedPencilPixels(card(0)), 500) << "A's strokes in red on its card";
    EXPECT_EQ(RedPencilPixels(card(1)), 0);
    if (album()->spawnedTracingPaths.empty()) return;
    ASSERT_EQ(album()->spawnedTracingPaths.size(), 3u) << "A's three strokes, coloured";
    for (auto& p : album()->spawnedTracingPaths) {
      ASSERT_TRUE(p && p->fillImage);
      EXPECT_TRUE(Near(p->fillImage->color, kRedPencil)) << p->gameObject()->name;
    }
  }
  // Pixels of the red pencil's colour on screen within a card.
  static int RedPencilPixels(const SceneObject* c) {
    Engine::RequestRedraw();
    Engine::Frame(1.0f / 60);
    PixelImage screen = RenderContext::device()->ReadPixels();
    Camera* cam = Camera::main();
    auto corners = c->rectTransform()->GetWorldCorners();
    Vec3 a = cam->WorldToScreenPoint(corners[0]), b = cam->WorldToScreenPoint(corners[2]);
    int n = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
        Rgba8 p = screen.At(x, screen.height - 1 - y);
        n += std::abs(p.r - 240) < 16 && std::abs(p.g - 69) < 16 && std::abs(p.b - 58) < 16;
      }
    return n;
  }
};

TEST_F(Road, FromTheLogoThroughALetterAndBackAgainAfterARestart) {
  Launch();
  WaitFor("Main");
  EXPECT_GT(Alpha("Activities"), 0.99f) << "a new start opens on the activities";
  OpenCapitals();
  EXPECT_EQ(Card(0), "...");
  EXPECT_EQ(Card(1), "... locked");

  Click(card(0)->Find("Button"));
  WaitFor("Game");
  ASSERT_NE(GameManager::instance, nullptr);
  EXPECT_EQ(ShapesManager::shapesManagerReference, "Uppercase");
  EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 0);

  TraceItem();
  ASSERT_TRUE(GameManager::instance->shape->completed) << "A traced along its strokes";
  WinDialog* win = At("Canvas/Dialogs/WinDialog")->GetComponent<WinDialog>();
  ASSERT_TRUE(RunUntil([&] { return win->visible; }, 2)) << "the win dialog opens";
  EXPECT_EQ(DataManager::GetShapeStars(0, "Uppercase"), StarsNumber::THREE);
  EXPECT_FALSE(DataManager::IsShapeLocked(1, "Uppercase"));

  // Nobody touches anything: B comes by itself after five seconds of real time.
  double shown = Time::realtimeSinceStartup;
  ASSERT_TRUE(RunUntil([] { return ShapesManager::Shape::selectedShapeID == 1; }, 8));
  EXPECT_NEAR(Time::realtimeSinceStartup - shown, 5.0, 0.6);
  Run(0.5f);
  EXPECT_FALSE(win->visible);
  ASSERT_NE(GameManager::instance->shape.Get(), nullptr);
  EXPECT_FALSE(GameManager::instance->shape->completed);

  Click("Canvas/TopBar/HomeButton");
  WaitFor("Album");
  Click("Canvas/Home");
  WaitFor("Main");
  EXPECT_GT(Alpha("TracingCategories"), 0.99f) << "the menu comes back on the tracing panel";
  EXPECT_LT(Alpha("Activities"), 0.01f);
  OpenCapitals();
  ExpectAlbumAfterA();
  BackKey();
  WaitFor("Main");  // the back key leaves the album for the menu

  Quit();
  Launch();
  WaitFor("Main");
  OpenCapitals();
  ExpectAlbumAfterA();
}

// The level screen's own buttons and back key, each from a fresh level A. Steps:
// "tap:<path>", "key" (the back key), "trace1" (the first stroke traced).
struct LevelCase {
  const char* name;            // the test's name
  std::vector<std::string> steps;
  const char* scene;           // where the child ends up
  bool dialogOpen;             // the reset question is showing
  bool running;                // the letter takes a finger
  int firstStrokeDone;         // A's first stroke is traced: 1 yes, 0 no, -1 not checked
  const char* pencil;          // the pencil in hand ("" not checked)
  int item;                    // the item shown (-1 not checked)
};

class LevelScreen : public Road, public ::testing::WithParamInterface<LevelCase> {};

// Shown as its name in test listings (not as raw bytes).
inline void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

TEST_P(LevelScreen, ButtonsAndBackKey) {
  const LevelCase& c = GetParam();
  Launch("Uppercase:0");
  Run(0.6f);
  for (const std::string& step : c.steps) {
    if (step == "key") {
      BackKey();
    } else if (step == "trace1") {
      TraceItem(0);
    } else {
      Click(step.substr(4));
    }
    Run(0.6f);
  }
  ASSERT_TRUE(RunUntil([&] { return InScene(c.scene); }, 3)) << "on " << SceneManager::ActiveSceneName();
  if (std::string(c.scene) != "Game") return;
  GameManager* gm = GameManager::instance;
  ASSERT_NE(gm, nullptr);
  SceneObject* question = At("Canvas/Dialogs/ResetShapeConfirmDialog");
  EXPECT_EQ(question->activeSelf(), c.dialogOpen);
  EXPECT_EQ(gm->isRunning, c.running);
  if (c.firstStrokeDone >= 0) {
    EXPECT_EQ(gm->shape->tracingPaths[0]->completed, c.firstStrokeDone == 1);
  }
  if (*c.pencil) {
    EXPECT_EQ(gm->currentPencil->gameObject()->name, c.pencil);
  }
  if (c.item >= 0) {
    EXPECT_EQ(ShapesManager::Shape::selectedShapeID, c.item);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Road, LevelScreen,
    ::testing::Values(
        LevelCase{"BackKeyLeavesForTheAlbum", {"key"}, "Album", false, false, -1, "", -1},
        LevelCase{"HomeLeavesForTheAlbum", {"tap:Canvas/TopBar/HomeButton"}, "Album", false, false, -1, "", -1},
        LevelCase{"ResetAsksAndFreezesTheLetter", {"trace1", "tap:Canvas/TopBar/ResetButton"}, "Game", true, false, 1,
                  "", 0},
        LevelCase{"ResetNoLosesNothing",
                  {"trace1", "tap:Canvas/TopBar/ResetButton", "tap:Canvas/Dialogs/ResetShapeConfirmDialog/No"},
                  "Game", false, true, 1, "", 0},
        LevelCase{"ResetYesStartsTheLetterOver",
                  {"trace1", "tap:Canvas/TopBar/ResetButton", "tap:Canvas/Dialogs/ResetShapeConfirmDialog/Yes"},
                  "Game", false, true, 0, "", 0},
        LevelCase{"BackKeyClosesTheQuestionFirst", {"trace1", "tap:Canvas/TopBar/ResetButton", "key"}, "Game", false,
                  true, 1, "", 0},
        LevelCase{"ThenTheBackKeyLeaves", {"tap:Canvas/TopBar/ResetButton", "key", "key"}, "Album", false, false, -1,
                  "", -1},
        LevelCase{"APencilIsPickedUp", {"tap:Canvas/Pencils/PencilBlue"}, "Game", false, true, -1, "PencilBlue", 0},
        LevelCase{"NextStaysOnALockedB", {"tap:Canvas/NextButton"}, "Game", false, true, -1, "", 0}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

}  // namespace
