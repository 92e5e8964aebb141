#pragma once
// Shared set-up of the UI tests: a canvas whose local space is the screen's pixel space
// (no camera, so world = screen), a rect-sized hit box implementing the public raycast
// and tint interfaces, frame stepping in the engine's order, and finger helpers.
#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/interfaces.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "tests/support/headless.h"

namespace uitest {

using namespace engine;

// A graphic stand-in: hit where its rect is, with a colour.
struct HitBox : Component, RaycastTarget, Tintable {
  bool raycast = true;
  Color color = Color::White();
  bool IsRaycastTarget() const override { return raycast; }
  bool RaycastHit(const Vec2& w) const override { return RectContainsWorldPoint(gameObject()->rectTransform(), w); }
  Color tint() const override { return color; }
  void SetTint(const Color& c) override { color = c; }
};

// A rectangular mask over its own rect.
struct RectMask : Component, Clipper {
  bool ClipActive() const override { return true; }
  Rect ClipRect() const override {
    auto c = gameObject()->rectTransform()->GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  }
};

inline SceneObject* MakeRect(const char* name, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                             Vec2 pos, Vec2 size) {
  SceneObject* o = SceneObject::Create(name, parent, true);
  RectTransform* r = o->rectTransform();
  r->SetAnchors(anchorMin, anchorMax);
  r->SetPivot(pivot);
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(pos);
  return o;
}
// A rect placed by its lower-left corner in its parent's lower-left-based space.
inline SceneObject* MakeBox(const char* name, SceneObject* parent, Rect r) {
  return MakeRect(name, parent, {0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
}

// World rect of an object (lower-left corner and size).
inline Rect WorldRect(const SceneObject* o) {
  auto c = o->rectTransform()->GetWorldCorners();
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

inline void Frame(float dt = 1.0f / 60.0f) {
  Time::Advance(dt);
  Input::BeginFrame();
  EventSystem::Process();
  SceneManager::RunUpdate();
  Scheduler::Main().RunFrame();
  Layout::RebuildAll();
  SceneManager::RunLateUpdate();
  Scheduler::Main().RunEndOfFrame();
  SceneManager::RunEndOfFrame();
}

constexpr int kFinger = 3;
inline void Down(Vec2 p) {
  Input::Feed::TouchDown(kFinger, p);
  Frame();
}
inline void Move(Vec2 p) {
  Input::Feed::TouchMove(kFinger, p);
  Frame();
}
inline void Up(Vec2 p) {
  Input::Feed::TouchUp(kFinger, p);
  Frame();
}
inline void Tap(Vec2 p) {
  Down(p);
  Up(p);
}
// Presses at `from`, moves in `steps` equal frames to `to`, releases there.
inline void DragPath(Vec2 from, Vec2 to, int steps) {
  Down(from);
  for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (float(i) / float(steps)));
  Up(to);
}

class UiTest : public testsupport::ProcessStateTest {
 protected:
  void SetUp() override {
    ProcessStateTest::SetUp();
    Screen::Set(1920, 1080);
    canvas = MakeRect("Canvas", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {1920, 1080});
  }
  SceneObject* canvas = nullptr;
};

}  // namespace uitest
