#pragma once
// A small particle simulation (no drawing: a renderer reads particles() through the
// ParticleSource interface).
//
// While `emitting`, particles are born at `rate` per second (fractions carry over between
// frames) and by `bursts` at their times in each cycle of `duration` seconds; a cycle
// repeats when `loop`, otherwise emission switches itself off at its end. Emit(n) spawns
// at once whatever the switch says. Each particle starts at the emitter (within
// `shapeRadius`), moving along `direction` turned by up to ±spreadAngle/2 degrees at
// startSpeed ± speedSpread, falls with `gravity`, takes its colour from `startColor` times
// `colorOverLife` and its size from startSize to endSize over its life, and is gone once
// its age reaches its lifetime (lifetime ± lifetimeSpread).
//
// Simulation runs in Update: particles age and move first, then the new ones are born
// (at age 0, so they show where they start). Randomness comes from a generator seeded with
// `seed` on Awake, so a run repeats exactly; SetSeed reseeds it.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/interfaces.h"

namespace engine {

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 10;
  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("count", count);
  }
};

class ParticleEmitter : public Component, public ParticleSource {
 public:
  bool emitting = true;
  float duration = 5;
  bool loop = true;
  float rate = 10;
  std::vector<ParticleBurst> bursts;
  float lifetime = 1;
  float lifetimeSpread = 0;
  float startSpeed = 2;
  float speedSpread = 0;
  Vec2 direction{0, 1};
  float spreadAngle = 0;  // degrees, the full width of the cone
  float shapeRadius = 0;
  Vec2 gravity{0, 0};
  Color startColor = Color::White();
  Gradient colorOverLife;
  float startSize = 0.2f;
  float endSize = 0.2f;
  int maxParticles = 1000;
  // Particles follow the emitter when it moves (otherwise they stay where they were born).
  bool simulateInLocalSpace = false;
  bool useUnscaledTime = false;
  int seed = 1;

  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("emitting", emitting);
    v("duration", duration);
    v("loop", loop);
    v("rate", rate);
    v("bursts", bursts);
    v("lifetime", lifetime);
    v("lifetimeSpread", lifetimeSpread);
    v("startSpeed", startSpeed);
    v("speedSpread", speedSpread);
    v("direction", direction);
    v("spreadAngle", spreadAngle);
    v("shapeRadius", shapeRadius);
    v("gravity", gravity);
    v("startColor", startColor);
    v("colorOverLife", colorOverLife);
    v("startSize", startSize);
    v("endSize", endSize);
    v("maxParticles", maxParticles);
    v("simulateInLocalSpace", simulateInLocalSpace);
    v("useUnscaledTime", useUnscaledTime);
    v("seed", seed);
  }

  // Switches emission on and starts a new cycle (bursts fire again); particles alive stay.
  void Play();
  // Switches emission off; particles alive live out their lives.
  void Stop();
  void Emit(int count);
  void Clear();
  void SetSeed(uint32_t s);

  const std::vector<Particle>& particles() const override { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float cycleTime() const { return cycleTime_; }
  // Changes whenever the particles changed (a renderer redraws only then).
  unsigned version() const { return version_; }

  // Advances the simulation by `dt` seconds (Update calls this with the frame time).
  void Step(float dt);

  void Awake() override;
  void Update() override;

  // Handlers for authored bindings: "Play", "Stop", "Emit" (count), "Clear".
  void EmitCount(int count) { Emit(count); }

 private:
  float Random01();
  float RandomRange(float lo, float hi) { return lo + (hi - lo) * Random01(); }
  void Spawn();

  std::vector<Particle> particles_;
  uint64_t rng_ = 0;
  float cycleTime_ = 0;
  bool cycleFresh_ = true;  // bursts at time 0 of this cycle are still due
  float carry_ = 0;
  unsigned version_ = 0;
};

}  // namespace engine
