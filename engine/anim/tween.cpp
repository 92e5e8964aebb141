/*
 * Moves a float towards a target over time by calling a setter from a routine of the owner. To and
 * FromTo both go through Launch, which either starts Run or, when the tween can't run, finishes it
 * on the spot. The handle and the routine share one TweenState, so options set on the handle reach
 * the running tween, and its running flag tells both when it is over.
 */
#include "engine/anim/tween.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

struct TweenState {
  std::function<void(float)> set;
  std::function<void()> onComplete;
  float from = 0, to = 0, duration = 0, elapsed = 0;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool running = false;
  bool completedAtOnce = false;  // finished when made; OnComplete runs on attach
  RoutineHandle routine;
};

float EaseValue(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return t * (2 - t);
    // The two halves meet at 0.5; t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f, c3 = c1 + 1;
      float u = t - 1;
      // At t = 0.5, u is -0.5 and the result is about 1.09, already past the target; at t = 1 both
      // terms vanish and it is exactly 1.
      return 1 + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

namespace {

void Finish(TweenState& s) {
  // Cleared before the setter and callback run, so a Kill from inside them returns early instead
  // of finishing twice.
  s.running = false;
  if (s.set) s.set(s.to);
  if (auto fn = std::move(s.onComplete)) fn();
}

// Marks the tween stopped however its routine ends (finished, or destroyed with its owner).
struct RunningFlag {
  explicit RunningFlag(std::shared_ptr<TweenState> s) : s(std::move(s)) {}
  ~RunningFlag() { s->running = false; }
  std::shared_ptr<TweenState> s;
};

Routine Run(std::shared_ptr<TweenState> s) {
  RunningFlag flag(s);
  while (s->running) {
    // Waiting before the first step lets options chained onto the new handle apply from the start.
    co_await Wait::NextFrame();
    // The tween may have been killed during the wait, and must then not write another value.
    if (!s->running) co_return;
    s->elapsed += s->unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
    if (s->elapsed >= s->duration) {
      Finish(*s);
      co_return;
    }
    // Halfway from 2 to 4 with OutQuad, the eased fraction is 0.75 and the setter gets 3.5.
    s->set(s->from + (s->to - s->from) * EaseValue(s->ease, s->elapsed / s->duration));
  }
}

TweenHandle Launch(Component* owner, float from, float to, float duration, std::function<void(float)> set, Ease ease) {
  auto s = std::make_shared<TweenState>();
  s->set = std::move(set);
  s->from = from;
  s->to = to;
  s->duration = duration;
  s->ease = ease;
  s->running = true;
  TweenHandle h(s);
  bool canRun = owner && owner->gameObject() && owner->gameObject()->activeInHierarchy() &&
                !owner->IsDestroying() && duration > 0;
  // No callback can be attached yet, so Finish just writes the target, and the flag leaves
  // completion to OnComplete.
  if (!canRun) {
    Finish(*s);
    s->completedAtOnce = true;
    return h;
  }
  s->routine = owner->StartRoutine(Run(s));
  return h;
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (state_) state_->unscaled = unscaled;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (!state_) return *this;
  // A tween that finished when it was made (it couldn't run) completes on attach.
  if (state_->completedAtOnce) {
    state_->completedAtOnce = false;
    if (fn) fn();
    return *this;
  }
  state_->onComplete = std::move(fn);
  return *this;
}

void TweenHandle::Kill(bool complete) {
  if (!state_ || !state_->running) return;
  auto s = state_;  // keep it alive while the routine's frame goes
  if (complete) Finish(*s);
  s->running = false;
  Scheduler::Main().Stop(s->routine);
}

bool TweenHandle::IsActive() const { return state_ && state_->running; }

namespace Tween {

TweenHandle To(Component* owner, std::function<float()> get, std::function<void(float)> set, float to,
               float duration, Ease ease) {
  // Without a getter the tween starts at its target, so the value holds still while the duration
  // still passes.
  float from = get ? get() : to;
  return Launch(owner, from, to, duration, std::move(set), ease);
}

TweenHandle FromTo(Component* owner, float from, float to, float duration, std::function<void(float)> set,
                   Ease ease) {
  if (set) set(from);
  return Launch(owner, from, to, duration, std::move(set), ease);
}

}  // namespace Tween

}  // namespace engine
