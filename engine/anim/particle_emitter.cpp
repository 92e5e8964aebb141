/*
 * Births, moves and retires the particles that a renderer reads. Awake seeds the generator and
 * resets the cycle; Update then runs Step, which ages and removes the living before it adds births
 * from the rate and the bursts. Births go through Emit, which applies the maxParticles cap and
 * calls Spawn. cycleTime_, cycleFresh_ and carry_ hold the emission progress between steps.
 */
#include "engine/anim/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/scene/scene_object.h"

namespace engine {

void ParticleEmitter::SetSeed(uint32_t s) {
  // The generator is splitmix64 (Random01), so nearby seeds give unrelated sequences.
  rng_ = s;
}

float ParticleEmitter::Random01() {
  uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly, so rounding can't lift the result to 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);  // [0, 1)
}

void ParticleEmitter::Awake() {
  SetSeed(static_cast<uint32_t>(seed));
  cycleTime_ = 0;
  cycleFresh_ = true;
  carry_ = 0;
}

void ParticleEmitter::Play() {
  emitting = true;
  cycleTime_ = 0;
  cycleFresh_ = true;
  carry_ = 0;
}

void ParticleEmitter::Stop() {
  emitting = false;
  carry_ = 0;
}

void ParticleEmitter::Clear() {
  if (!particles_.empty()) ++version_;
  particles_.clear();
}

void ParticleEmitter::Emit(int count) {
  // Births past the cap are dropped, not postponed: with 990 of 1000 alive, Emit(25) adds 10.
  int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
  count = std::min(count, room);
  for (int i = 0; i < count; ++i) Spawn();
  if (count > 0) ++version_;
}

void ParticleEmitter::Spawn() {
  Particle p;
  float angle = std::atan2(direction.y, direction.x);
  if (direction == Vec2(0)) angle = kPi / 2;
  angle += RandomRange(-0.5f, 0.5f) * spreadAngle * kDeg2Rad;
  float speed = startSpeed + RandomRange(-speedSpread, speedSpread);
  Vec2 v = Vec2(std::cos(angle), std::sin(angle)) * speed;
  Vec2 offset(0);
  if (shapeRadius > 0) {
    float a = RandomRange(0, 2 * kPi);
    // The square root spreads births evenly over the disc; a plain random radius would crowd the
    // centre.
    float r = shapeRadius * std::sqrt(Random01());
    offset = {std::cos(a) * r, std::sin(a) * r};
  }
  // The floor keeps Step from dividing by zero when the spread cancels the lifetime.
  p.lifetime = std::max(1e-4f, lifetime + RandomRange(-lifetimeSpread, lifetimeSpread));
  p.color = startColor * colorOverLife.Evaluate(0);
  p.size = startSize;
  Transform* t = transform();
  if (simulateInLocalSpace) {
    p.local = Vec3(offset, 0);
    p.velocity = v;
    p.position = t ? t->TransformPoint(p.local) : p.local;
  } else {
    // Direction and gravity are in world space; the birth place follows the emitter.
    p.position = (t ? t->position() : Vec3(0)) + Vec3(offset, 0);
    p.velocity = v;
  }
  particles_.push_back(p);
}

void ParticleEmitter::Update() { Step(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

void ParticleEmitter::Step(float dt) {
  dt = std::max(0.0f, dt);
  // Age and move what is alive.
  if (!particles_.empty()) {
    Transform* t = transform();
    for (Particle& p : particles_) {
      p.age += dt;
      p.velocity += gravity * dt;
      if (simulateInLocalSpace) {
        p.local += Vec3(p.velocity * dt, 0);
        p.position = t ? t->TransformPoint(p.local) : p.local;
      } else {
        p.position += Vec3(p.velocity * dt, 0);
      }
      float life = Clamp01(p.age / p.lifetime);
      p.color = startColor * colorOverLife.Evaluate(life);
      p.size = LerpUnclamped(startSize, endSize, life);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    ++version_;
  }

  if (!emitting) return;
  // Births: the rate, then the bursts whose time this step passed.
  float prev = cycleTime_;
  bool fresh = cycleFresh_;
  cycleFresh_ = false;
  cycleTime_ += dt;
  carry_ += rate * dt;
  int born = static_cast<int>(std::floor(carry_));
  // Keeps the fraction: at rate 10 and dt 0.125, carry_ reaches 1.25, one particle is born and
  // 0.25 stays.
  carry_ -= static_cast<float>(born);
  Emit(born);
  float cycle = duration > 0 ? duration : 0;
  for (const ParticleBurst& b : bursts) {
    // The window excludes prev and includes the new time, so a burst on a step boundary fires
    // once; a fresh cycle also admits its own start.
    bool due = (b.time > prev || (fresh && b.time >= prev)) && b.time <= std::min(cycleTime_, cycle > 0 ? cycle : cycleTime_);
    if (due) Emit(b.count);
  }
  if (cycle > 0 && cycleTime_ >= cycle) {
    if (loop) {
      // With a cycle of 5, a time of 5.5 wraps to 0.5; the next step's window opens after that, so
      // the bursts fired below don't repeat.
      cycleTime_ = std::fmod(cycleTime_, cycle);
      // Bursts at the start of the next cycle that this step already reached.
      for (const ParticleBurst& b : bursts)
        if (b.time <= cycleTime_) Emit(b.count);
    } else {
      // The time stays at the end, so setting emitting by hand would end again on the next step;
      // Play rewinds it.
      cycleTime_ = cycle;
      emitting = false;
    }
  }
}

}  // namespace engine
