// A rigidbody's motion as callers read and push it. Before its body exists (or after the
// world was reset) velocities are kept as pending values the body starts with.
#include "engine/physics/rigidbody2d.h"

#include "engine/physics/physics_world.h"

namespace engine {

using namespace physics_detail;

Vec2 Rigidbody2D::velocity() const {
  return body_ ? V(body_->GetLinearVelocity()) : pendingVelocity_;
}
// The value is stored before Ready runs because Ready may create the body, which then starts with
// it. An existing body gets it directly. While the rigidbody is not registered, it waits in
// pendingVelocity_.
void Rigidbody2D::SetVelocity(Vec2 v) {
  pendingVelocity_ = v;
  if (PhysicsAccess::Ready(this)) body_->SetLinearVelocity(B(v));
}
float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * (180.0f / b2_pi) : pendingAngularVelocity_;
}
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  pendingAngularVelocity_ = degreesPerSecond;
  if (PhysicsAccess::Ready(this)) body_->SetAngularVelocity(degreesPerSecond * (b2_pi / 180.0f));
}
// Reads the body without syncing it first, so a transform changed since the last sync shows up
// here only after the next one.
Vec2 Rigidbody2D::position() const {
  if (body_) return V(body_->GetPosition());
  return transform() ? Vec2(transform()->position()) : Vec2(0);
}
float Rigidbody2D::rotation() const {
  if (body_) return body_->GetAngle() * (180.0f / b2_pi);
  return transform() ? transform()->eulerAngles().z : 0.0f;
}
bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

// Ready syncs first, so the type tested is the current bodyType. A push on an unregistered
// rigidbody is dropped, not kept for later.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!PhysicsAccess::Ready(this) || body_->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter(B(force), true);
  else pendingForce_ += force;
  // A force only collects in pendingForce_, which Box2D does not see, so a sleeping body has to be
  // woken explicitly.
  body_->SetAwake(true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!PhysicsAccess::Ready(this) || body_->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque, true);
  else pendingTorque_ += torque;
  body_->SetAwake(true);
}

}  // namespace engine
