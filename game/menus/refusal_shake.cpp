/*
 * Plays a short, fading wobble on a tapped object by running a tween that turns it around its rest
 * angle. The static calls find or add the component on that object, and the tween's steps, its end
 * and a switch-off all go through one tilt function.
 */
#include "game/menus/refusal_shake.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/audio_sources.h"

namespace scrivlet {

using namespace engine;

void RefusalShake::Refuse(SceneObject* tapped) {
  if (AudioSources::instance) AudioSources::instance->PlayLockedSFX();
  Shake(tapped);
}

void RefusalShake::Shake(SceneObject* tapped) {
  if (!tapped) return;
  RefusalShake* shake = tapped->GetComponent<RefusalShake>();
  if (!shake) shake = tapped->AddComponent<RefusalShake>();
  shake->Play();
}

void RefusalShake::Play() {
  // A running shake leaves the object tilted, so the rest angle is read only when none is active;
  // otherwise repeated taps would make the tilt permanent. At t = 1/12 the first swing reaches 9 *
  // 11/12 = 8.25 degrees.
  if (tween_.IsActive()) tween_.Kill();
  else rest_ = transform()->localRotation();
  // Three swings that die away; unscaled, so it answers even while the level is paused.
  tween_ = Tween::FromTo(
               this, 0, 1, kSeconds,
               [this](float t) { Tilt(kDegrees * std::sin(t * 6.0f * 3.14159265f) * (1 - t)); }, Ease::Linear)
               .SetUnscaled(true)
               .OnComplete([this] { Tilt(0); });
}

void RefusalShake::OnDisable() {
  if (tween_.IsActive()) {
    tween_.Kill();
    Tilt(0);
  }
}

void RefusalShake::Tilt(float degrees) { transform()->SetLocalRotation(rest_ * EulerDegrees(Vec3(0, 0, degrees))); }

}  // namespace scrivlet
