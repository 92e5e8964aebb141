#pragma once
// What the physics files share and callers never see (they use physics2d.h): the one Box2D
// world, the registry of every collider and rigidbody that is enabled on an active object,
// and PhysicsAccess, the one way into their private physics bookkeeping.
//
// Their Box2D bodies and fixtures are made, moved and rebuilt lazily by the Sync* functions
// (world_sync.cpp), which run before each step and each query and never inside a world
// callback (Box2D forbids creating or destroying bodies there). Fixture user data points at
// the owning Collider2D; a collider always removes its fixtures before it goes, so those
// pointers are valid whenever the world is.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/math.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {
namespace physics_detail {

inline constexpr Vec2 kDefaultGravity{0.0f, -9.81f};

struct State {
  std::unique_ptr<b2World> world;
  Vec2 gravity = kDefaultGravity;
  std::vector<Collider2D*> colliders;
  std::vector<Rigidbody2D*> bodies;
  // Raised whenever a rigidbody comes or goes, so colliders look for theirs again.
  uint64_t epoch = 1;
};

// Never destroyed: components may outlive any static destruction order at exit.
inline State& S() {
  static State* s = new State;
  return *s;
}

inline b2World& World() {
  State& s = S();
  if (!s.world) s.world = std::make_unique<b2World>(b2Vec2(s.gravity.x, s.gravity.y));
  return *s.world;
}

inline b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
inline Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }

// The 2D part of an affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2 {
  float m[6] = {1, 0, 0, 1, 0, 0};  // a, b, c, d, tx, ty
  b2Vec2 Apply(Vec2 p) const { return {m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]}; }
  float MaxAxisScale() const {
    return std::max(std::hypot(m[0], m[1]), std::hypot(m[2], m[3]));
  }
};

// A collider that is still there for queries: enabled, on an active object, neither going.
inline bool Usable(const Collider2D* c) {
  const SceneObject* o = c->gameObject();
  return o && !o->IsDestroying() && !c->IsDestroying() && c->isActiveAndEnabled();
}

inline Collider2D* Owner(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

}  // namespace physics_detail

// Everything that touches the private physics state of colliders and rigidbodies.
struct PhysicsAccess {
  // The registry and the bodies and fixtures following the scene (world_sync.cpp).
  static void Register(Collider2D* c);
  static void Unregister(Collider2D* c);
  static void Register(Rigidbody2D* r);
  static void Unregister(Rigidbody2D* r);
  static void DropShape(Collider2D* c);
  static b2BodyType TypeOf(RigidbodyType2D t);
  static void ApplyMass(Rigidbody2D* r);
  static void SyncBody(Rigidbody2D* r);
  static void WriteBack(Rigidbody2D* r);
  static Rigidbody2D* FindRigidbody(const SceneObject* o);
  static void SyncCollider(Collider2D* c);
  static void Rebuild(Collider2D* c, const physics_detail::Affine2& rel);
  static void SyncAll();
  static bool Ready(const Collider2D* cc);
  static Rigidbody2D* Ready(Rigidbody2D* r);
  static void ResetAll();

  // Point tests, distances and bounds of one collider's fixtures (physics_queries.cpp).
  static bool Contains(const Collider2D* c, b2Vec2 p);
  static float Nearest(const Collider2D* c, b2Vec2 p, b2Vec2* point);
  static Rect Bounds(const Collider2D* c);

  static b2Body* BodyOf(const Rigidbody2D* r) { return r->body_; }
  static Vec2& PendingForce(Rigidbody2D* r) { return r->pendingForce_; }
  static float& PendingTorque(Rigidbody2D* r) { return r->pendingTorque_; }
  static Vec2& PendingVelocity(Rigidbody2D* r) { return r->pendingVelocity_; }
  static float& PendingAngularVelocity(Rigidbody2D* r) { return r->pendingAngularVelocity_; }
};

}  // namespace engine
