// Every screen a child meets, with its panels and dialogs, at the five screen shapes the
// game is played on: three landscape (16:9, 4:3, 19.5:9) and two phones held upright.
// Every button, toggle and slider that can be tapped lies fully on screen and clear of
// every other one, and the pictures that matter (the logo, the letter to trace) are on
// screen too. With SCRIVLET_SHOTS set to a directory each screen is also written there as
// a PNG to be looked at.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "game/core/dialog.h"
#include "game/menus/canvas_changer.h"
#include "game/menus/full_screen_game_mode.h"
#include "game/menus/scroll_snap_local.h"
#include "game/menus/ui_events.h"
#include "game/rating/win_dialog.h"
#include "tests/game/menus/menus_test_support.h"

using namespace menustest;
using namespace scrivlet;

namespace {

struct ScreenRect {
  std::string name;
  float x0, y0, x1, y1;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
};

ScreenRect OnScreen(const std::string& name, const SceneObject* o) {
  ScreenRect r{name, 1e9f, 1e9f, -1e9f, -1e9f};
  for (const Vec3& w : o->rectTransform()->GetWorldCorners()) {
    Vec3 s = Camera::main()->WorldToScreenPoint(w);
    r.x0 = std::min(r.x0, s.x), r.y0 = std::min(r.y0, s.y);
    r.x1 = std::max(r.x1, s.x), r.y1 = std::max(r.y1, s.y);
  }
  return r;
}

std::string PathOf(const SceneObject* o) {
  std::string p = o->name;
  for (const SceneObject* a = o->parent(); a; a = a->parent()) p = a->name + "/" + p;
  return p;
}

// Whether a child could tap it now: switched on, interactable, not in a faded-out panel.
bool Tappable(const Selectable* s) {
  const SceneObject* o = s->gameObject();
  if (!s->enabled() || !o->activeInHierarchy() || !s->interactable) return false;
  if (!CanvasGroup::AllowsInteraction(o) || !CanvasGroup::AllowsRaycasts(o)) return false;
  for (const SceneObject* a = o; a; a = a->parent())
    if (const CanvasGroup* g = a->GetComponent<CanvasGroup>(); g && g->enabled() && g->alpha <= 0.01f) return false;
  return true;
}

bool InsideScrollContent(const SceneObject* o) {
  for (const SceneObject* a = o->parent(); a; a = a->parent())
    if (const ScrollRect* sr = a->GetComponent<ScrollRect>(); sr && sr->content) return true;
  return false;
}

// The tappable widgets under `root` (the whole active scene when null). Cards of a
// carousel scroll past the edges by design: only the one it centres counts.
std::vector<ScreenRect> Targets(const SceneObject* root) {
  std::vector<ScreenRect> out;
  std::function<void(const SceneObject*)> visit = [&](const SceneObject* o) {
    if (!o->activeInHierarchy()) return;
    const Selectable* s = o->GetComponent<Selectable>();
    if (s && Tappable(s) && o->rectTransform() && !InsideScrollContent(o)) {
      // A dialog waiting to be shown is scaled to nothing: it cannot be hit.
      ScreenRect r = OnScreen(PathOf(o), o);
      if (r.width() >= 1 && r.height() >= 1) out.push_back(r);
    }
    for (auto& c : o->children()) visit(c.get());
  };
  if (root) {
    visit(root);
  } else {
    for (auto& r : SceneManager::ActiveScene()->roots()) visit(r.get());
  }
  return out;
}

struct Shape {
  const char* name;
  int width, height;  // half the real pixels: the layout depends only on the shape
};

class ScreenLayout : public EngineTest {
 protected:
  // Each shape starts an engine of its own.
  void SetUp() override {}
  void TearDown() override {}

  // A fresh process at that shape (the shared fixture resets every process-wide state).
  void Start(const Shape& s) {
    ASSERT_TRUE(headless.Start(s.width, s.height, /*audio=*/false));
    RegisterGameComponents();
    shape = s;
  }
  void Stop() { headless.Stop(); }
  void Open(const std::string& scene) {
    ASSERT_TRUE(SceneManager::LoadScene(scene));
    Run(1.0f);
    ASSERT_EQ(SceneManager::ActiveSceneName(), scene);
  }

  // Every target inside the screen and clear of the others; `also` are pictures that must
  // be on screen but may lie under buttons.
  void Check(const std::string& screen, const SceneObject* root = nullptr,
             const std::vector<const SceneObject*>& also = {}) {
    SCOPED_TRACE(std::string(shape.name) + " " + screen);
    std::vector<ScreenRect> targets = Targets(root);
    EXPECT_FALSE(targets.empty());
    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height), e = 0.5f;
    std::vector<ScreenRect> all = targets;
    for (const SceneObject* o : also) all.push_back(OnScreen(PathOf(o), o));
    for (const ScreenRect& p : all) {
      EXPECT_TRUE(p.x0 >= -e && p.y0 >= -e && p.x1 <= w + e && p.y1 <= h + e)
          << p.name << " at " << p.x0 << "," << p.y0 << " .. " << p.x1 << "," << p.y1 << " on " << w << "x" << h;
    }
    for (size_t i = 0; i < targets.size(); ++i)
      for (size_t j = i + 1; j < targets.size(); ++j) {
        const ScreenRect &a = targets[i], &b = targets[j];
        EXPECT_FALSE(a.x0 < b.x1 - e && b.x0 < a.x1 - e && a.y0 < b.y1 - e && b.y0 < a.y1 - e)
            << a.name << " and " << b.name;
      }
    // A finger-sized target: nothing thinner than a slider's track, 6% of the short side.
    for (const ScreenRect& p : targets)
      EXPECT_GE(std::min(p.width(), p.height()), 0.06f * std::min(w, h)) << p.name << " is too small to tap";
    if (const char* shots = std::getenv("SCRIVLET_SHOTS")) {
      Engine::ScheduleScreenshot(Time::frameCount + 1, std::string(shots) + "/" + screen + "-" + shape.name + ".png");
      Frames(1);
    }
  }

  Shape shape{};
};

const Shape kShapes[] = {
    {"16x9", 960, 540}, {"4x3", 800, 600}, {"19.5x9", 1170, 540}, {"phone", 540, 1170}, {"tall-phone", 585, 1266},
};

TEST_F(ScreenLayout, EveryScreenPanelAndDialogFitsEveryShape) {
  for (const Shape& s : kShapes) {
    Start(s);
    if (HasFatalFailure()) return;

    Open("Logo");
    {
      // The logo has nothing to tap: only its picture must be whole.
      SCOPED_TRACE(std::string(s.name) + " Logo");
      ScreenRect logo = OnScreen("logo", At("Canvas/Logo"));
      EXPECT_TRUE(logo.x0 >= 0 && logo.x1 <= s.width && logo.y0 >= 0 && logo.y1 <= s.height);
    }

    Open("Main");
    auto* changer = At("UI")->GetComponent<CanvasChanger>();
    const std::pair<const char*, CanvasGroup*> panels[] = {
        {"Activities", changer->canvasActivities.Get()},
        {"TracingCategories", changer->canvasTracing.Get()},
        {"TracingWordCategories", changer->canvasTracingWord.Get()},
        {"FollowTheLineCategories", changer->canvasFollowTheLineCategory.Get()},
        {"LetterConnectCategories", changer->canvasLetterConnectCategory.Get()},
        {"MatchItCategories", changer->canvasMatchItCategory.Get()},
    };
    for (auto [name, panel] : panels) {
      changer->ActivateOnly(panel, false);
      Run(0.7f);
      Check(std::string("Main-") + name, nullptr, {At(std::string("Canvas/") + name + "/" + (std::string(name) == "Activities" ? "Logo" : "Header"))});
    }

    Open("Settings");
    Check("Settings");
    At("UI")->GetComponent<UIEvents>()->ShowResetGameDialog();
    Run(1.0f);
    Check("Settings-ResetDialog", At("Canvas/ResetGameConfirmDialog"));

    ASSERT_TRUE(SelectTracingItem("Uppercase:0"));
    Open("Game");
    SceneObject* letter = At("Canvas/LetterCard/Writing/ShapeParent")->child(0);
    ASSERT_NE(letter, nullptr);
    // The clock's stars stand above its bar: the tallest, middle one must not be cut. It
    // spins, and its art stays inside the circle its upright rect holds: measure it upright.
    SceneObject* star = At("Canvas/TopBar/TimerPanel/Star2");
    star->transform()->SetLocalRotation(Quat(1, 0, 0, 0));
    Check("Game", nullptr, {At("Canvas/LetterCard"), star});
    {
      // The letter is what the child traces: it stays big, whatever the shape.
      SCOPED_TRACE(std::string(s.name) + " letter size");
      ScreenRect card = OnScreen("card", At("Canvas/LetterCard"));
      EXPECT_GE(std::min(card.width(), card.height()), 0.6f * std::min(s.width, s.height));
    }
    At("UI")->GetComponent<UIEvents>()->ResetShape();
    Run(1.0f);
    Check("Game-ResetDialog", At("Canvas/Dialogs/ResetShapeConfirmDialog"));
    PressKey(Key::Escape);  // closes the question and lets the level run on
    Run(1.0f);
    At("Canvas/Dialogs/WinDialog")->GetComponent<WinDialog>()->Show();
    Run(2.0f);  // the dialog has grown and its stars are lit

    Check("Game-WinDialog", At("Canvas/Dialogs/WinDialog/Panel"), {At("Canvas/Dialogs/WinDialog/Panel")});

    Open("Album");
    auto* carousel = SceneManager::Find("Carousel")->GetComponent<ScrollSnapLocal>();
    ASSERT_NE(carousel, nullptr);
    carousel->ScrollToItem(1);
    Run(1.0f);
    std::vector<ScreenRect> album = Targets(nullptr);
    Check("Album", nullptr, {carousel->NearestItem()->gameObject(), At("Canvas/PageDots")});
    {
      // The centred card, a button the carousel holds, must be whole and clear of the rest.
      SCOPED_TRACE(std::string(s.name) + " album card");
      ScreenRect card = OnScreen("card", carousel->NearestItem()->gameObject());
      for (const ScreenRect& t : album)
        EXPECT_FALSE(card.x0 < t.x1 && t.x0 < card.x1 && card.y0 < t.y1 && t.y0 < card.y1) << t.name;
    }
    Stop();
  }
}

}  // namespace
