#pragma once
// Four small reusable behaviours that authored objects carry: a pulse, a spin, a
// self-destruct and a follower.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/fields.h"
#include "engine/scene/transform.h"

namespace scrivlet {

// Scales towards a target (per axis), optionally pulsing back and forth.
class TransformScale : public engine::Component {
 public:
  bool runOnStart = false;
  bool isRunning = false;
  float speed = 4;
  bool scaleX = false, scaleY = false, scaleZ = false;
  engine::Vec3 targetScale{0};
  bool loop = false;
  engine::Vec3 initalScale{0}, tempScale{0}, tepmTarget{0};

  template <class V>
  void Fields(V& v) {
    v("runOnStart", runOnStart);
    v("isRunning", isRunning);
    v("speed", speed);
    v("scaleX", scaleX);
    v("scaleY", scaleY);
    v("scaleZ", scaleZ);
    v("targetScale", targetScale);
    v("loop", loop);
  }
  void Start() override;
  void Update() override;
  void Run() { isRunning = true; }
  void Stop();
};

// Spins about its own axes, in degrees per second.
class Rotate : public engine::Component {
 public:
  bool Enabled = true;
  float speed = 10;
  engine::Vec3 direction{0, 0, 1};
  // Degrees the turn is applied in (0: every frame). A slow decorative spin turned in
  // visible steps asks for a few redraws a second instead of one every frame.
  float step = 0;
  template <class V>
  void Fields(V& v) {
    v("Enabled", Enabled);
    v("speed", speed);
    v("direction", direction);
    v("step", step);
  }
  void Update() override;

 private:
  float pending_ = 0;  // degrees turned but not yet applied, along `direction`
};

// Destroys its own object `time` seconds after its first frame.
class Destroy : public engine::Component {
 public:
  float time = 3;
  template <class V>
  void Fields(V& v) {
    v("time", time);
  }
  void Start() override;
};

enum class FollowMethod { LERP = 0, SMOOTH_STEP = 1, MOVE_TOWARDS = 2 };
SCRIVLET_ENUM(FollowMethod, {"LERP", 0}, {"SMOOTH_STEP", 1}, {"MOVE_TOWARDS", 2})
enum class TargetMode { TRANSFORM = 0, VECTOR3 = 1 };
SCRIVLET_ENUM(TargetMode, {"TRANSFORM", 0}, {"VECTOR3", 1})

// Moves its object towards a target in the x-y plane.
class TransformFollow2D : public engine::Component {
 public:
  bool isRunning = false;
  engine::Ref<engine::Transform> target;
  engine::Vec3 targetVector{0};
  float speed = 1;
  FollowMethod followMethod = FollowMethod::LERP;
  TargetMode targetMode = TargetMode::TRANSFORM;
  engine::Vec2 followOffset{0, 0};
  bool followX = true, followY = true;
  bool applyFollowSign = false;
  bool continuousFollow = false;
  bool reachedTarget = false;
  float minReachOffset = 0.01f;
  engine::Event onReachTargeEvent;

  template <class V>
  void Fields(V& v) {
    v("isRunning", isRunning);
    v("target", target);
    v("targetVector", targetVector);
    v("speed", speed);
    v("followMethod", followMethod);
    v("targetMode", targetMode);
    v("followOffset", followOffset);
    v("followX", followX);
    v("followY", followY);
    v("applyFollowSign", applyFollowSign);
    v("continuousFollow", continuousFollow);
    v("minReachOffset", minReachOffset);
    v("onReachTargeEvent", onReachTargeEvent);
  }
  void Start() override;
  void Update() override;
  void Move() { isRunning = true; }
  void Reset();
};

}  // namespace scrivlet
