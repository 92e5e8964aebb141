// The world itself: gravity, the step that advances the bodies, resetting it, and the
// registration of the physics components.
#include "engine/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/registry.h"

namespace engine {

using namespace physics_detail;

namespace {
// These two limits bound the solver's work per Step call; see the step count below.
constexpr float kMaxSubstep = 1.0f / 60.0f;
constexpr int kMaxSubsteps = 8;
}  // namespace

Vec2 Physics2D::gravity() { return S().gravity; }
void Physics2D::SetGravity(Vec2 g) {
  S().gravity = g;
  if (S().world) S().world->SetGravity(B(g));
}

void Physics2D::SyncTransforms() { PhysicsAccess::SyncAll(); }

void Physics2D::Step(float dt) {
  // Written as a negation so that a NaN dt is rejected too.
  if (!(dt > 0)) return;
  PhysicsAccess::SyncAll();
  State& s = S();
  // The small subtraction keeps rounding from adding a step: a dt of 1/30 s gives 2 steps even if
  // the quotient comes out slightly above 2. Past 8/60 s the count stays at 8 and the steps grow
  // longer instead, so 0.5 s runs as 8 steps of 0.0625 s.
  int n = std::clamp(static_cast<int>(std::ceil(dt / kMaxSubstep - 1e-4f)), 1, kMaxSubsteps);
  float h = dt / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    // Box2D by default clears applied forces at the end of its Step, so they are applied again
    // before each substep to act over the whole dt.
    for (Rigidbody2D* r : s.bodies) {
      b2Body* b = PhysicsAccess::BodyOf(r);
      if (!b || b->GetType() != b2_dynamicBody) continue;
      Vec2 f = PhysicsAccess::PendingForce(r);
      float torque = PhysicsAccess::PendingTorque(r);
      if (f != Vec2(0)) b->ApplyForceToCenter(B(f), true);
      if (torque != 0) b->ApplyTorque(torque, true);
    }
    World().Step(h, 8, 3);
  }
  // Forces last for one Step call, so they are cleared only after the last substep. The solved
  // velocities are copied back to the components here, with the angular one converted from Box2D's
  // radians to degrees.
  for (Rigidbody2D* r : s.bodies) {
    PhysicsAccess::PendingForce(r) = {0, 0};
    PhysicsAccess::PendingTorque(r) = 0;
    if (b2Body* b = PhysicsAccess::BodyOf(r)) {
      PhysicsAccess::PendingVelocity(r) = V(b->GetLinearVelocity());
      PhysicsAccess::PendingAngularVelocity(r) = b->GetAngularVelocity() * (180.0f / b2_pi);
    }
  }
  // Writing transforms back may not add or remove bodies, so a plain loop is safe.
  for (Rigidbody2D* r : s.bodies) PhysicsAccess::WriteBack(r);
}

void Physics2D::Reset() { PhysicsAccess::ResetAll(); }

// Counting doesn't create a world; without one the answer is 0.
int Physics2D::BodyCount() { return S().world ? S().world->GetBodyCount() : 0; }

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<Collider2D>("Collider2D");
  ComponentRegistry::Register<CircleCollider2D, Collider2D>("CircleCollider2D");
  ComponentRegistry::Register<BoxCollider2D, Collider2D>("BoxCollider2D");
  ComponentRegistry::Register<PolygonCollider2D, Collider2D>("PolygonCollider2D");
  ComponentRegistry::Register<EdgeCollider2D, Collider2D>("EdgeCollider2D");
  ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
}

}  // namespace engine
