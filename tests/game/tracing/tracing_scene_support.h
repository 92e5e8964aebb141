#pragma once
// The real "Game" scene, headless: real renderer, real content, the store in a temporary
// directory, frames at 60 per second and a finger that moves through the input layer
// along the authored strokes (their checkpoints' world positions).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/engine.h"
#include "engine/render/camera.h"
#include "engine/render/graphic.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "engine/storage/preference_store.h"
#include "game/core/data_manager.h"
#include "game/core/game_mode_manager.h"
#include "game/core/shapes_manager.h"
#include "game/game.h"
#include "game/tracing/curve.h"
#include "game/tracing/game_manager.h"
#include "game/tracing/shape.h"
#include "game/tracing/tracing_path.h"
#include "tests/support/headless.h"

namespace tracingtest {

using namespace engine;
using namespace scrivlet;

using testsupport::kStep;
constexpr int kFinger = 0;

struct SceneOptions {
  TracingMode mode = TracingMode::FILL;
  bool untimed = false;
  bool keepData = false;  // a restart: the same store as the last session
};

class TracingScene : public testsupport::HeadlessTest {
 protected:

  // Starts the engine on the data directory and opens `trace` ("Uppercase:0").
  void Open(const std::string& trace, SceneOptions options = {}) {
    // The reference screen's shape, quick to draw; sounds play on the silent device.
    ASSERT_TRUE(headless.Start(640, 360));
    Input::touchSupported = true;  // a phone: the first finger is the pointer
    DataManager::SaveTracingModeValue(static_cast<int>(options.mode));
    if (options.untimed) DataManager::SaveTracingInfiniteStatus(true);
    RegisterGameComponents();
    ASSERT_TRUE(SelectTracingItem(trace));
    ASSERT_TRUE(SceneManager::LoadScene("Game"));
    Frames(3);
    ASSERT_NE(GameManager::instance, nullptr);
    ASSERT_NE(item(), nullptr) << "no item was built for " << trace;
  }
  // The process ends: everything goes but the store's file.
  void Stop() { headless.Stop(); }

  static GameManager* gm() { return GameManager::instance; }
  static Shape* item() { return gm() ? gm()->shape.Get() : nullptr; }
  static TracingPath* stroke(int i) {
    Shape* s = item();
    return s && i < static_cast<int>(s->tracingPaths.size()) ? s->tracingPaths[static_cast<size_t>(i)].Get()
                                                              : nullptr;
  }
  static float fill(int i) { return stroke(i) ? stroke(i)->fillAmountValue() : -1.0f; }
  // The checkpoints of stroke i that can be touched now.
  static std::vector<int> ActivePoints(int i) {
    std::vector<int> out;
    TracingPath* p = stroke(i);
    if (!p || !p->curve) return out;
    for (int k = 0; k < p->curve->pointCount(); ++k)
      if (p->curve->points[static_cast<size_t>(k)]->gameObject()->activeInHierarchy()) out.push_back(k);
    return out;
  }
  // Whether the start marker of stroke i is lit (its number shown, pulsing).
  static bool NumbersLit(int i) {
    TracingPath* p = stroke(i);
    if (!p || !p->firstNumber || !p->firstNumber->gameObject()->activeInHierarchy()) return false;
    auto* image = p->firstNumber->gameObject()->GetComponent<Image>();
    auto* animator = p->firstNumber->gameObject()->GetComponent<Animator>();
    return image && image->color.a > 0.5f && animator && animator->GetBool("Select");
  }

  static Vec2 Screen(Vec2 world) { return Vec2(Camera::main()->WorldToScreenPoint({world.x, world.y, 0})); }
  // The checkpoints of a stroke in world space, start to end.
  static std::vector<Vec2> Checkpoints(int i) {
    std::vector<Vec2> out;
    if (TracingPath* p = stroke(i); p && p->curve)
      for (auto& t : p->curve->points)
        if (t) out.push_back(Vec2(t->position()));
    return out;
  }
  // The route a finger takes through points: steps no longer than `step` world units.
  static std::vector<Vec2> Route(const std::vector<Vec2>& points, float step) {
    std::vector<Vec2> out;
    if (points.empty()) return out;
    out.push_back(points.front());
    for (size_t i = 1; i < points.size(); ++i) {
      Vec2 a = points[i - 1], b = points[i];
      int n = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / step)));
      for (int k = 1; k <= n; ++k) out.push_back(a + (b - a) * (static_cast<float>(k) / n));
    }
    return out;
  }

  static void Down(Vec2 world) {
    Input::Feed::TouchDown(kFinger, Screen(world));
    Frames(1);
  }
  static void Move(Vec2 world) {
    Input::Feed::TouchMove(kFinger, Screen(world));
    Frames(1);
  }
  static void Up() {
    Input::Feed::TouchUp(kFinger, lastScreen());
    Frames(1);
  }
  static Vec2 lastScreen() {
    const auto& t = Input::touches();
    return t.empty() ? Vec2(0) : t.front().position;
  }
  // Puts the finger down on the first point and moves it along the rest, one frame a step;
  // `lift` lifts it at the end.
  static void Drag(const std::vector<Vec2>& route, bool lift = true, int restFrames = 2) {
    if (route.empty()) return;
    Down(route.front());
    for (size_t i = 1; i < route.size(); ++i) Move(route[i]);
    for (int i = 0; i < restFrames; ++i) Frames(1);
    if (lift) Up();
  }
  // Traces stroke i along its checkpoints (backwards when `reverse`).
  static void Trace(int i, bool reverse = false, bool lift = true, float step = 0.12f) {
    std::vector<Vec2> pts = Checkpoints(i);
    if (reverse) std::reverse(pts.begin(), pts.end());
    Drag(Route(pts, step), lift);
  }

  const std::filesystem::path& data = headless.dataDir().path();
};

}  // namespace tracingtest
