#pragma once
// The 2D physics world (one per process) and its queries.
//
// "Topmost": where several colliders contain a point, the topmost is the one whose object
// has the smallest world z (nearest a camera that looks towards +z, so lower z is drawn in
// front); on equal z, the one later in hierarchy order (depth-first: active scene before
// the persistent scene, parents before children, siblings in order, components in order),
// which is the one drawn last.
//
// Queries see the transforms as they are at the moment of the call: colliders and bodies
// are brought up to date lazily, never inside a world callback.
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider2d.h"

namespace engine {

struct RaycastHit2D {
  Ref<Collider2D> collider;
  Vec2 point{0, 0};
  Vec2 normal{0, 0};  // zero for a point query; minus the direction when the ray starts inside
  float distance = 0;
  // Of the cast's length (an endless cast is 1e6 units long); 0 at the origin.
  float fraction = 0;

  explicit operator bool() const { return collider.Get() != nullptr; }
  // Null / empty / false once the collider or its object is gone.
  SceneObject* gameObject() const;
  Transform* transform() const;
  std::string tag() const;
  bool CompareTag(std::string_view t) const;
};

class Physics2D {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static Vec2 gravity();
  static void SetGravity(Vec2 g);  // (0, -9.81) by default and after Reset

  // Advances the world by `dt` seconds (split into steps of at most 1/60 s, at most 8 of
  // them): transforms -> bodies, forces, solver, dynamic and moving kinematic bodies ->
  // transforms. Called once per frame with the scaled frame time; dt <= 0 does nothing.
  static void Step(float dt);
  // Brings every body and collider up to date with its transform and fields (queries do it
  // themselves).
  static void SyncTransforms();

  // A ray from `origin` along `direction`, up to `distance`: the nearest hit (colliders that
  // contain the origin are hit at the origin). A zero direction is a point query: the
  // topmost collider under `origin`.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity);
  // Every hit, nearest first (point query: topmost first).
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                              float distance = kInfinity);
  // The topmost collider containing `p`, or null; all of them, topmost first.
  static Collider2D* OverlapPoint(Vec2 p);
  static std::vector<Collider2D*> OverlapPointAll(Vec2 p);

  // Throws away the world and every body and fixture in it (colliders and bodies that
  // still exist rebuild theirs on next use) and restores the default gravity. For tests.
  static void Reset();
  // Bodies currently in the world (tests).
  static int BodyCount();
};

// Registers the collider and rigidbody components with the component registry.
void RegisterPhysicsComponents();

}  // namespace engine
