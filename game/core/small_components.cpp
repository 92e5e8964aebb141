/*
 * Moves, scales and turns objects a little each frame, and removes one after a delay. Each Update
 * returns at once while its behaviour is switched off, and otherwise steps on from the transform's
 * present value. Start must run before Stop is of use, since it records the scale that Stop
 * restores.
 */
#include "game/core/small_components.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/scene/scene_object.h"

namespace scrivlet {

using namespace engine;

void TransformScale::Start() {
  initalScale = transform()->localScale();
  // Stop also clears an isRunning set in the scene data, so at the start only runOnStart sets the
  // scaling going.
  Stop();
  if (runOnStart) isRunning = true;
}

void TransformScale::Stop() {
  isRunning = false;
  tepmTarget = targetScale;
  transform()->SetLocalScale(initalScale);
}

void TransformScale::Update() {
  if (!isRunning) return;
  tempScale = transform()->localScale();
  const bool flags[3] = {scaleX, scaleY, scaleZ};
  float step = speed * Time::deltaTime;
  for (int i = 0; i < 3; ++i) {
    if (flags[i]) tempScale[i] = MoveTowards(tempScale[i], tepmTarget[i], step);
    else tepmTarget[i] = tempScale[i];  // an axis that isn't scaled never blocks arrival
  }
  transform()->SetLocalScale(tempScale);
  if (Approximately(glm::length(tempScale), glm::length(tepmTarget))) {
    transform()->SetLocalScale(tepmTarget);
    if (!loop) {
      isRunning = false;
    } else {
      // The scale just reached decides the next target: from the initial scale on to targetScale,
      // otherwise back to the initial one.
      bool atInitial = Approximately(glm::length(tempScale), glm::length(initalScale));
      tepmTarget = atInitial ? targetScale : initalScale;
    }
  }
}

void Rotate::Update() {
  if (!Enabled) return;
  pending_ += speed * Time::smoothDeltaTime;
  if (step > 0 && std::abs(pending_) < step) return;
  // Whole steps only, so the spin keeps its speed on average.
  float turn = step > 0 ? std::trunc(pending_ / step) * step : pending_;
  // The remainder waits for later frames: with a step of 5 and 12 degrees pending, 10 are turned
  // and 2 kept. trunc rounds towards zero, so -12 turns -10 in the same way.
  pending_ -= turn;
  transform()->SetLocalRotation(transform()->localRotation() * EulerDegrees(direction * turn));
}

void Destroy::Start() {
  // The object may be gone before the timer fires, so a reference is kept and tested then, not a
  // raw pointer.
  Ref<SceneObject> self(gameObject());
  Invoke("Destroy", [self] {
    if (self) SceneObject::Destroy(self.Get());
  }, time);
}

void TransformFollow2D::Start() {
  reachedTarget = false;
  minReachOffset = std::abs(minReachOffset);
}

void TransformFollow2D::Reset() {
  target = nullptr;
  isRunning = false;
  reachedTarget = false;
}

void TransformFollow2D::Update() {
  if (!isRunning) return;
  if (targetMode == TargetMode::TRANSFORM && !target) return;
  if (reachedTarget && !continuousFollow) return;
  Transform* tr = transform();
  Vec3 pos = tr->position();
  Vec3 goal;
  if (targetMode == TargetMode::TRANSFORM) {
    goal = target->position();
  } else {
    Vec2 offset = followOffset;
    if (tr->localScale().x < 0) offset.x = -offset.x;
    goal = targetVector + Vec3(offset, 0);
  }
  // At most 1, so a long frame lands on the goal instead of passing it.
  float t = Clamp01(speed * Time::smoothDeltaTime);
  auto follow = [&](float current, float to) {
    switch (followMethod) {
      case FollowMethod::LERP: return current + (to - current) * t;
      case FollowMethod::SMOOTH_STEP: {
        float s = 3 * t * t - 2 * t * t * t;
        return s * to + (1 - s) * current;
      }
      case FollowMethod::MOVE_TOWARDS: return MoveTowards(current, to, speed * Time::smoothDeltaTime);
    }
    return to;
  };
  Vec3 next = pos;
  next.x = followX ? follow(pos.x, goal.x) : goal.x;
  next.y = followY ? follow(pos.y, goal.y) : goal.y;
  tr->SetPosition(next);
  if (applyFollowSign) {
    Vec3 s = tr->localScale();
    s.x = next.x < goal.x ? std::abs(s.x) : -std::abs(s.x);
    tr->SetLocalScale(s);
  }
  Vec2 here{followX ? next.x : goal.x, followY ? next.y : goal.y};
  // followOffset widens the arrival radius in both target modes: with 0.01 and an offset of (3, 4)
  // the goal counts as reached within 5.01.
  if (glm::length(here - Vec2(goal)) <= minReachOffset + glm::length(followOffset)) {
    // The event fires once per approach; the flag stays set until Start or Reset clears it.
    if (!reachedTarget) {
      reachedTarget = true;
      onReachTargeEvent.Invoke();
    }
  }
}

}  // namespace scrivlet
