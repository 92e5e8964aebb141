// The real gallery scene, headless at 1920 x 1080 on the software renderer: it loads
// cleanly, every widget of the widgets column draws, its authored bindings work when
// tapped and dragged, and the gallery goes still (no redraws) once nothing moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_emitter.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/engine.h"
#include "engine/render/camera.h"
#include "engine/render/graphic.h"
#include "engine/render/render_device.h"
#include "engine/scene/scene.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/support/headless.h"

using namespace engine;

namespace {

constexpr int kW = 1920, kH = 1080;
constexpr float kDt = 1.0f / 60;
constexpr int kFinger = 1;

class Gallery : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(headless.Start(kW, kH, /*audio=*/false));
    ASSERT_TRUE(SceneManager::LoadScene("Gallery"));
    for (int i = 0; i < 3; ++i) Engine::Frame(kDt);
  }

  static SceneObject* Widget(const std::string& path) {
    SceneObject* canvas = SceneManager::Find("Canvas");
    return canvas ? canvas->Find("Widgets/" + path) : nullptr;
  }
  template <class T>
  static T* Get(const std::string& path) {
    SceneObject* o = Widget(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  struct PixelRect {
    int x, y, w, h;
  };
  // The object's rect on screen in pixels: x right, y down from the top-left (as read back).
  static PixelRect ScreenRect(const SceneObject* o) {
    auto c = o->rectTransform()->GetWorldCorners();
    Camera* cam = Camera::main();
    Vec3 a = cam->WorldToScreenPoint(c[0]), b = cam->WorldToScreenPoint(c[2]);
    int x0 = static_cast<int>(std::ceil(std::min(a.x, b.x))), x1 = static_cast<int>(std::max(a.x, b.x));
    int y0 = static_cast<int>(std::ceil(kH - std::max(a.y, b.y))), y1 = static_cast<int>(kH - std::min(a.y, b.y));
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // The centre of the object in touch coordinates (pixels, y up from the bottom-left).
  static Vec2 TouchPoint(const SceneObject* o) {
    auto c = o->rectTransform()->GetWorldCorners();
    Vec3 s = Camera::main()->WorldToScreenPoint((c[0] + c[2]) * 0.5f);
    return {s.x, s.y};
  }

  static PixelImage Draw() {
    Engine::RequestRedraw();
    Engine::Frame(kDt);
    return Engine::device()->ReadPixels();
  }
  // Pixels of `r` that differ between two pictures by more than a faint shade.
  static int Changed(const PixelImage& a, const PixelImage& b, PixelRect r) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        Rgba8 p = a.At(x, y), q = b.At(x, y);
        if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24) ++n;
      }
    return n;
  }

  static void Tap(Vec2 p) {
    Input::Feed::TouchDown(kFinger, p);
    Engine::Frame(kDt);
    Input::Feed::TouchUp(kFinger, p);
    Engine::Frame(kDt);
  }

  LogCapture log;  // from before the scene loads
};

TEST_F(Gallery, LoadsAndRunsWithoutWarningsOrErrors) {
  for (int i = 0; i < 30; ++i) Engine::Frame(kDt);
  for (const LogLine& l : log.Lines())
    EXPECT_LT(l.level, LogLevel::Warning) << "log line while the gallery runs: " << l.text;
}

// Each widget, hidden, takes something off the screen inside its own rect.
TEST_F(Gallery, EveryWidgetDraws) {
  const char* widgets[] = {
      "Button", "Button disabled", "Button status", "Toggle Cats", "Toggle Dogs", "Toggle Birds",
      "Slider", "Slider star", "Scroll view", "Scroll view/Viewport/Content/Item 1", "Scroll view/Scrollbar",
      "Row", "Row/Row item 2", "Grid", "Grid/Grid cell 7", "Input field", "Half alpha panel", "Pulse star",
      "Pulse on", "Pulse off", "Puff button",
  };
  PixelImage all = Draw();
  for (const char* path : widgets) {
    SceneObject* o = Widget(path);
    ASSERT_NE(o, nullptr) << path;
    PixelRect r = ScreenRect(o);
    o->SetActive(false);
    PixelImage without = Draw();
    o->SetActive(true);
    EXPECT_GT(Changed(all, without, r), r.w * r.h / 20) << path << " draws (almost) nothing in its rect";
  }
}

TEST_F(Gallery, WidgetsShowTheirAuthoredState) {
  PixelImage img = Draw();
  auto centre = [&](const char* path) {
    PixelRect r = ScreenRect(Widget(path));
    return img.At(r.x + r.w / 2, r.y + r.h / 2);
  };
  // Exactly one toggle of the group is on: a gold star, the others grey.
  auto* dogs = Get<Toggle>("Toggle Dogs");
  ASSERT_NE(dogs, nullptr);
  EXPECT_TRUE(dogs->isOn);
  EXPECT_FALSE(Get<Toggle>("Toggle Cats")->isOn);
  Rgba8 on = centre("Toggle Dogs/Box"), off = centre("Toggle Cats/Box");
  EXPECT_GT(on.r - on.b, 80) << "the checked star is gold";
  EXPECT_LT(std::abs(off.r - off.b), 40) << "an unchecked star is grey";
  // The half-alpha panel's star is paler than a star drawn at full alpha.
  Rgba8 half = centre("Half alpha panel/Star"), full = centre("Pulse star");
  EXPECT_GT(half.b, full.b + 40);
  // The placeholder shows while the input field is empty.
  EXPECT_TRUE(Widget("Input field/Placeholder")->activeSelf());
  // The disabled button is paler than the live one.
  Rgba8 live = centre("Button"), dead = centre("Button disabled");
  EXPECT_GT(dead.b, live.b + 40);
}

TEST_F(Gallery, TappingTheButtonWritesTheStatusAndPopsIt) {
  auto* status = Get<Text>("Button status");
  auto* pop = Get<Animator>("Button status");
  ASSERT_NE(status, nullptr);
  ASSERT_NE(pop, nullptr);
  PixelRect r = ScreenRect(Widget("Button status"));
  PixelImage before = Draw();
  Tap(TouchPoint(Widget("Button")));
  EXPECT_EQ(status->text, "Tapped!");
  EXPECT_EQ(pop->currentState(), "Pop");
  EXPECT_GT(Changed(before, Draw(), r), 100) << "the new status is on screen";
  for (int i = 0; i < 10; ++i) Engine::Frame(0.1f);
  EXPECT_EQ(pop->currentState(), "Idle");
  EXPECT_EQ(Widget("Button status")->transform()->localScale(), Vec3(1)) << "the pop ends at rest";

  Tap(TouchPoint(Widget("Button disabled")));
  EXPECT_EQ(status->text, "Tapped!");
}

TEST_F(Gallery, OtherBindingsReachTheirTargets) {
  // Slider → the star's fill.
  auto* slider = Get<Slider>("Slider");
  PixelRect sr = ScreenRect(Widget("Slider"));
  Tap({static_cast<float>(sr.x + sr.w * 0.2f), static_cast<float>(kH - (sr.y + sr.h / 2))});
  EXPECT_LT(slider->value(), 0.35f);
  EXPECT_FLOAT_EQ(Get<Image>("Slider star/Slider value")->fillAmount(), slider->value());
  // Toggle group: tapping another toggle moves the one "on".
  Tap(TouchPoint(Widget("Toggle Birds")));
  EXPECT_TRUE(Get<Toggle>("Toggle Birds")->isOn);
  EXPECT_FALSE(Get<Toggle>("Toggle Dogs")->isOn);
  // Animator bool and trigger.
  auto* star = Get<Animator>("Pulse star");
  Tap(TouchPoint(Widget("Pulse on")));
  Engine::Frame(kDt);
  EXPECT_EQ(star->currentState(), "Pulse");
  Tap(TouchPoint(Widget("Pulse off")));
  Engine::Frame(kDt);
  EXPECT_EQ(star->currentState(), "Idle");
  Tap(TouchPoint(Widget("Pulse star")));
  EXPECT_EQ(star->currentState(), "Spin");
  // Particles burst from the puff button.
  auto* emitter = Get<ParticleEmitter>("Puff button/Emitter");
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->particleCount(), 0);
  Tap(TouchPoint(Widget("Puff button")));
  EXPECT_GT(emitter->particleCount(), 20);
}

TEST_F(Gallery, DraggingTheScrollViewMovesItsListAndScrollBar) {
  auto* scroll = Get<ScrollRect>("Scroll view");
  auto* bar = Get<Scrollbar>("Scroll view/Scrollbar");
  ASSERT_NE(scroll, nullptr);
  ASSERT_NE(bar, nullptr);
  RectTransform* content = scroll->content.Get();
  ASSERT_NE(content, nullptr);
  EXPECT_GT(content->rect().height, Widget("Scroll view/Viewport")->rectTransform()->rect().height * 2)
      << "the size fitter makes the list taller than its viewport";
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f) << "the list starts at its top";
  PixelRect vr = ScreenRect(Widget("Scroll view/Viewport"));
  PixelImage before = Draw();
  float y0 = content->anchoredPosition().y;

  Vec2 from = TouchPoint(Widget("Scroll view"));
  Input::Feed::TouchDown(kFinger, from);
  Engine::Frame(kDt);
  for (int i = 1; i <= 10; ++i) {
    Input::Feed::TouchMove(kFinger, from + Vec2(0, 12.0f * i));
    Engine::Frame(kDt);
  }
  Input::Feed::TouchUp(kFinger, from + Vec2(0, 120));
  Engine::Frame(kDt);
  // 120 screen pixels up at 1920 x 1080 are 120 canvas units.
  EXPECT_NEAR(content->anchoredPosition().y - y0, 120.0f, 6.0f);
  EXPECT_LT(bar->value(), 0.9f) << "the scroll bar follows the list";
  EXPECT_GT(Changed(before, Draw(), vr), vr.w * vr.h / 10) << "the list moved on screen";
  EXPECT_GT(scroll->velocity.y, 0) << "released moving, the list glides on";
  float released = content->anchoredPosition().y;
  for (int i = 0; i < 60; ++i) Engine::Frame(0.1f);
  EXPECT_GT(content->anchoredPosition().y, released + 20);
  EXPECT_EQ(scroll->velocity, Vec2(0)) << "the list comes to rest";
}

// Once the opening puff has died down, a still gallery is not redrawn: what lets the window
// sleep between frames.
TEST_F(Gallery, GoesStillOnceNothingMoves) {
  for (int i = 0; i < 50; ++i) Engine::Frame(0.1f);
  long drawn = Engine::drawnFrames();
  for (int i = 0; i < 60; ++i) Engine::Frame(kDt);
  EXPECT_EQ(Engine::drawnFrames(), drawn);
}

}  // namespace
