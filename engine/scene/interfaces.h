#pragma once
// Small interfaces that let engine layers meet without knowing each other: the animator
// tints whatever can be tinted, the pointer events hit whatever can be hit, the input
// field shows its string on whatever can show one, the particle renderer draws whatever
// simulates particles.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Something with a colour (images, texts, sprites, lines).
class Tintable {
 public:
  virtual ~Tintable() = default;
  virtual Color tint() const = 0;
  virtual void SetTint(const Color& c) = 0;
};

// Something the pointer can hit (UI graphics). `world` is a point in world space.
class RaycastTarget {
 public:
  virtual ~RaycastTarget() = default;
  virtual bool IsRaycastTarget() const = 0;
  virtual bool RaycastHit(const Vec2& world) const = 0;
};

// Something that clips what is drawn under it (rectangular masks). `ClipRect` is in world
// space.
class Clipper {
 public:
  virtual ~Clipper() = default;
  virtual bool ClipActive() const = 0;
  virtual Rect ClipRect() const = 0;
};

// Something that can show a string (a text graphic). The input field writes what was
// typed through it, so the UI logic needs no knowledge of how text is drawn.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void SetDisplayedText(const std::string& utf8) = 0;
};

// One particle as a simulation keeps it and a renderer reads it.
struct Particle {
  Vec3 position{0};  // world
  Vec2 velocity{0};  // world units per second
  float age = 0;
  float lifetime = 1;
  Color color;
  float size = 1;
  Vec3 local{0};  // position relative to the emitter, when simulating in local space
};

// Something that simulates particles (the particle emitter); a renderer on the same object
// draws them.
class ParticleSource {
 public:
  virtual ~ParticleSource() = default;
  virtual const std::vector<Particle>& particles() const = 0;
};

}  // namespace engine
