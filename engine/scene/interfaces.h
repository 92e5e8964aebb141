#pragma once
// Small interfaces that let engine layers meet without knowing each other: the animator
// tints whatever can be tinted, the pointer events hit whatever can be hit.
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

}  // namespace engine
