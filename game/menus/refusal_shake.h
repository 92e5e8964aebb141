#pragma once
// A tap that cannot do what the child asked (a locked level, an activity still to come)
// still answers, so it never feels like a broken button: the locked sound and a short
// shake of what was tapped. The shake is a wobble of the object's rotation, which no
// layout group or placement touches, so it works the same on a carousel card as on a
// lone button. It lives on the tapped object, added the first time; a second tap during a
// shake starts it again from the object's rest angle.
#include "engine/anim/tween.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace scrivlet {

class RefusalShake : public engine::Component {
 public:
  static constexpr float kSeconds = 0.35f;
  static constexpr float kDegrees = 9.0f;

  // The locked sound, and a shake of `tapped` (when given).
  static void Refuse(engine::SceneObject* tapped);
  // Only the shake, where the sound was already played.
  static void Shake(engine::SceneObject* tapped);

  void Play();
  bool shaking() const { return tween_.IsActive(); }
  // The rotation it rests at between shakes.
  engine::Quat restRotation() const { return rest_; }

  void OnDisable() override;

 private:
  void Tilt(float degrees);

  engine::TweenHandle tween_;
  engine::Quat rest_{1, 0, 0, 0};
};

}  // namespace scrivlet
