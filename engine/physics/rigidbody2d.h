#pragma once
// A physics body. A dynamic body is moved by gravity, forces and collisions and moves its
// object's transform after each physics step; a kinematic body moves only by its velocity
// or by its transform; a static body only by its transform. Colliders on the object and
// its descendants move with it.
//
// Units: world units and seconds; angular velocity in degrees per second; torque in the
// solver's units (angular acceleration = torque / inertia, in radians per second squared).
// Mass is `mass` whatever the colliders' size; a body without colliders turns like a disc
// of diameter 1.
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

class b2Body;

namespace engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
SCRIVLET_ENUM(RigidbodyType2D, {"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2})

enum class ForceMode2D { Force = 0, Impulse = 1 };
SCRIVLET_ENUM(ForceMode2D, {"Force", 0}, {"Impulse", 1})

class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  // Read at every step and query; change them at any time.
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  // A body that is not simulated neither moves nor collides, and its colliders are not
  // found by queries.
  bool simulated = true;
  float gravityScale = 1;
  float mass = 1;
  float linearDrag = 0;
  float angularDrag = 0.05f;
  bool freezeRotation = false;

  template <class V>
  void Fields(V& v) {
    v("bodyType", bodyType);
    v("simulated", simulated);
    v("gravityScale", gravityScale);
    v("mass", mass);
    v("linearDrag", linearDrag);
    v("angularDrag", angularDrag);
    v("freezeRotation", freezeRotation);
  }

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void SetAngularVelocity(float degreesPerSecond);
  Vec2 position() const;  // the body's world position
  float rotation() const;  // the body's angle in degrees

  // Force mode: applied over the next physics step (velocity change = force * dt / mass).
  // Impulse mode: changes the velocity at once by impulse / mass. Only dynamic bodies react.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct PhysicsAccess;

  int registryIndex_ = -1;
  b2Body* body_ = nullptr;
  unsigned syncedVersion_ = 0;
  bool synced_ = false;
  float syncedAngle_ = 0;  // radians, the body angle last written to or read from the transform
  Vec2 pendingForce_{0, 0};
  float pendingTorque_ = 0;
  Vec2 pendingVelocity_{0, 0};
  float pendingAngularVelocity_ = 0;  // degrees per second
};

}  // namespace engine
