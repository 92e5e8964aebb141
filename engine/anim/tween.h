#pragma once
// Tweens: a float driven from its current value to a target over a duration, through a
// getter and a setter, as a routine of an owning component — so it stops when the owner is
// deactivated or destroyed, like every routine of that object.
//
//   Tween::To(group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; },
//             0.0f, 0.3f).OnComplete([group] { group->gameObject()->SetActive(false); });
//
// The start value is read when the tween is made; the first step comes in the routine phase
// of the next frame, and after frames totalling t seconds the value is
// from + (to - from) * ease(t / duration); the last step sets `to` exactly, then onComplete
// runs. Time is the game's scaled frame time unless SetUnscaled(true) (a paused game still
// fades its pause panel). The getter and setter are only called while the owner lives;
// capture a Ref when what they touch may die before it.
//
// A tween that can't run — no owner, an inactive owner, a duration of 0 or less — jumps to
// its target at once and completes (nothing would be seen of it anyway).
#include <functional>
#include <memory>

#include "engine/routine/scheduler.h"

namespace engine {

class Component;

enum class Ease { Linear, OutQuad, InOutQuad, OutBack };

// The eased fraction for t in [0, 1] (t outside is clamped). OutBack overshoots past 1
// a little before settling.
float EaseValue(Ease ease, float t);

struct TweenState;

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}

  // Options; take effect from the next step.
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetUnscaled(bool unscaled);
  // Replaces the completion callback (runs once, after the value reached its target).
  TweenHandle& OnComplete(std::function<void()> fn);

  // Stops the tween where it is; with `complete` it first jumps to the target and runs
  // onComplete. Killing a finished or stopped tween does nothing.
  void Kill(bool complete = false);
  // Still running (not finished, killed or stopped with its owner).
  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }

 private:
  std::shared_ptr<TweenState> state_;
};

namespace Tween {
// Drives get() → `to` over `duration` seconds with `ease`, as a routine of `owner`.
TweenHandle To(Component* owner, std::function<float()> get, std::function<void(float)> set, float to,
               float duration, Ease ease = Ease::OutQuad);
// The same from an explicit start value (set at once).
TweenHandle FromTo(Component* owner, float from, float to, float duration, std::function<void(float)> set,
                   Ease ease = Ease::OutQuad);
}  // namespace Tween

}  // namespace engine
