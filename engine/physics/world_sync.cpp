// Bodies and fixtures following the scene: colliders and rigidbodies join the registry
// when enabled and leave it when disabled or destroyed; before each step and query their
// Box2D bodies are created, moved, retyped and their fixtures rebuilt from the current
// transforms and fields, and after a step the solver's motion is written back.
#include <algorithm>
#include <cmath>

#include "engine/physics/convex_pieces.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"

namespace engine {

using namespace physics_detail;

namespace {

// The rigid frame (position and z angle) a body takes from a transform.
struct Frame {
  b2Vec2 position{0, 0};
  float angle = 0;
};

// Takes the angle from the world x axis. If x is scaled to nothing, it uses the y axis less a
// quarter turn: y axis (-1, 0) gives pi - pi/2 = pi/2, the same as a 90 degree rotation. With both
// axes collapsed the angle stays 0. Scale and shear are left to RelativeMap.
Frame FrameOf(const Transform* t) {
  const Mat4& w = t->localToWorldMatrix();
  Frame f;
  f.position = {w[3][0], w[3][1]};
  if (std::abs(w[0][0]) + std::abs(w[0][1]) > 1e-12f) f.angle = std::atan2(w[0][1], w[0][0]);
  else if (std::abs(w[1][0]) + std::abs(w[1][1]) > 1e-12f) f.angle = std::atan2(w[1][1], w[1][0]) - b2_pi / 2;
  return f;
}

// Collider-local -> body-local: the inverse of the body's transform times the collider
// object's world matrix.
Affine2 RelativeMap(const Transform* t, const b2Transform& body) {
  // Box2D bodies have no scale, so the map carries it into the fixtures: an unrotated object
  // scaled by 2, with the body at its own position, gives axes (2, 0) and (0, 2) and offset (0,
  // 0). The axes are directions and are only rotated back; the origin also has the body's position
  // subtracted.
  const Mat4& w = t->localToWorldMatrix();
  b2Vec2 ax = b2MulT(body.q, b2Vec2(w[0][0], w[0][1]));
  b2Vec2 ay = b2MulT(body.q, b2Vec2(w[1][0], w[1][1]));
  b2Vec2 tr = b2MulT(body, b2Vec2(w[3][0], w[3][1]));
  Affine2 a;
  a.m[0] = ax.x, a.m[1] = ax.y, a.m[2] = ay.x, a.m[3] = ay.y, a.m[4] = tr.x, a.m[5] = tr.y;
  return a;
}

// The tolerance grows with the value, 1e-5 at 0 and 1e-3 at 99, so rounding in the matrix products
// does not count as a change and force a rebuild.
bool SameMap(const float* x, const float* y) {
  for (int i = 0; i < 6; ++i)
    if (std::abs(x[i] - y[i]) > 1e-5f * (1.0f + std::abs(y[i]))) return false;
  return true;
}

}  // namespace

// registryIndex_ is the slot in the registry, or -1 when outside it, which makes a repeated call
// harmless. Nothing is created in Box2D here; the cleared synced_ makes the next sync do it.
void PhysicsAccess::Register(Collider2D* c) {
  if (c->registryIndex_ >= 0) return;
  c->registryIndex_ = static_cast<int>(S().colliders.size());
  S().colliders.push_back(c);
  c->synced_ = false;
}

void PhysicsAccess::Unregister(Collider2D* c) {
  if (c->registryIndex_ < 0) return;
  DropShape(c);
  auto& v = S().colliders;
  size_t i = static_cast<size_t>(c->registryIndex_);
  // The last entry fills the gap, so removal needs no search but changes the order: taking A out
  // of A, B, C leaves C, B. If c is itself last, it gets its own index back here, so -1 must be
  // written afterwards.
  v[i] = v.back();
  v[i]->registryIndex_ = static_cast<int>(i);
  v.pop_back();
  c->registryIndex_ = -1;
}

void PhysicsAccess::Register(Rigidbody2D* r) {
  if (r->registryIndex_ >= 0) return;
  r->registryIndex_ = static_cast<int>(S().bodies.size());
  S().bodies.push_back(r);
  r->synced_ = false;
  // Colliders compare this with their seenEpoch_ and search for their rigidbody again, even if
  // they have not moved.
  ++S().epoch;
}

void PhysicsAccess::Unregister(Rigidbody2D* r) {
  if (r->registryIndex_ < 0) return;
  // Saves the motion in the units SyncBody expects, so a rigidbody that is disabled and enabled
  // again carries on at its old velocity.
  if (r->body_) {
    r->pendingVelocity_ = V(r->body_->GetLinearVelocity());
    r->pendingAngularVelocity_ = r->body_->GetAngularVelocity() * (180.0f / b2_pi);
  }
  // Must come before DestroyBody, which frees the body's fixtures too and would leave these
  // colliders holding dangling pointers. DropShape does not touch the registry, so the loop stays
  // valid.
  for (Collider2D* c : S().colliders)
    if (c->rigidbody_ == r) DropShape(c);
  if (r->body_ && S().world) S().world->DestroyBody(r->body_);
  r->body_ = nullptr;
  auto& v = S().bodies;
  size_t i = static_cast<size_t>(r->registryIndex_);
  v[i] = v.back();
  v[i]->registryIndex_ = static_cast<int>(i);
  v.pop_back();
  r->registryIndex_ = -1;
  ++S().epoch;
}

// Removes a collider's fixtures and its own body, if any.
void PhysicsAccess::DropShape(Collider2D* c) {
  if (S().world) {
    if (c->body_)
      for (b2Fixture* f : c->fixtures_) c->body_->DestroyFixture(f);
    // Only a collider without a rigidbody has its own body; otherwise body_ belongs to the
    // rigidbody and stays.
    if (c->ownBody_) S().world->DestroyBody(c->ownBody_);
  }
  c->fixtures_.clear();
  // Destroying fixtures makes Box2D recompute the mass from the densities that remain, so the
  // rigidbody's own mass has to be put back. This needs rigidbody_, which is cleared just below.
  if (c->rigidbody_ && c->rigidbody_->body_ && S().world) ApplyMass(c->rigidbody_);
  c->ownBody_ = nullptr;
  c->body_ = nullptr;
  c->rigidbody_ = nullptr;
  c->synced_ = false;
}

b2BodyType PhysicsAccess::TypeOf(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

// Fixtures have density 1, so ResetMassData yields a mass equal to their area, with matching
// centre and inertia. Inertia is then scaled to the wanted mass: area 2 and mass 1 halve it. Zero
// or negative masses become 1e-4.
void PhysicsAccess::ApplyMass(Rigidbody2D* r) {
  b2Body* b = r->body_;
  if (!b || b->GetType() != b2_dynamicBody) return;
  float mass = r->mass > 1e-4f ? r->mass : 1e-4f;
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  if (b->GetFixtureList() && md.mass > 0) {
    md.I *= mass / md.mass;
    md.mass = mass;
  } else {
    md.mass = mass;
    md.center.SetZero();
    // m * r * r / 2 with r = 0.5, so mass 2 gives 0.25.
    md.I = 0.125f * mass;  // a disc of diameter 1
  }
  b->SetMassData(&md);
}

// Creates the body on first use; later calls write only the fields that differ, then follow the
// transform if something other than WriteBack moved it.
void PhysicsAccess::SyncBody(Rigidbody2D* r) {
  Transform* t = r->transform();
  if (!t) return;
  b2Body* b = r->body_;
  if (!b) {
    Frame f = FrameOf(t);
    b2BodyDef def;
    def.type = TypeOf(r->bodyType);
    def.position = f.position;
    def.angle = f.angle;
    def.linearVelocity = B(r->pendingVelocity_);
    def.angularVelocity = r->pendingAngularVelocity_ * (b2_pi / 180.0f);
    def.gravityScale = r->gravityScale;
    def.linearDamping = r->linearDrag;
    def.angularDamping = r->angularDrag;
    def.fixedRotation = r->freezeRotation;
    def.enabled = r->simulated;
    def.userData.pointer = reinterpret_cast<uintptr_t>(r);
    b = r->body_ = World().CreateBody(&def);
    r->syncedVersion_ = t->version();
    r->syncedAngle_ = f.angle;
    r->synced_ = true;
    ApplyMass(r);
    return;
  }
  if (b->GetType() != TypeOf(r->bodyType)) {
    b->SetType(TypeOf(r->bodyType));
    // SetType recomputes the mass from the fixtures, as SetFixedRotation does below, so both are
    // followed by ApplyMass.
    ApplyMass(r);
  }
  if (b->GetGravityScale() != r->gravityScale) b->SetGravityScale(r->gravityScale);
  if (b->GetLinearDamping() != r->linearDrag) b->SetLinearDamping(r->linearDrag);
  if (b->GetAngularDamping() != r->angularDrag) b->SetAngularDamping(r->angularDrag);
  if (b->IsFixedRotation() != r->freezeRotation) {
    b->SetFixedRotation(r->freezeRotation);
    ApplyMass(r);
  }
  // Compared with the same lower limit ApplyMass uses; otherwise a mass of 0 would look changed at
  // every sync.
  if (b->GetType() == b2_dynamicBody && std::abs(b->GetMass() - std::max(r->mass, 1e-4f)) > 1e-6f)
    ApplyMass(r);
  if (b->IsEnabled() != r->simulated) b->SetEnabled(r->simulated);
  // WriteBack records the version after its own writes, so the solver's motion is not mistaken for
  // a move by the scene. A real move places the body there at once and keeps its velocity.
  if (!r->synced_ || t->version() != r->syncedVersion_) {
    Frame f = FrameOf(t);
    b->SetTransform(f.position, f.angle);
    b->SetAwake(true);
    r->syncedVersion_ = t->version();
    r->syncedAngle_ = f.angle;
    r->synced_ = true;
  }
}

// Moves the object of a body the solver moved.
void PhysicsAccess::WriteBack(Rigidbody2D* r) {
  b2Body* b = r->body_;
  Transform* t = r->transform();
  if (!b || !t || b->GetType() == b2_staticBody || !b->IsEnabled()) return;
  Vec3 pos = t->position();
  b2Vec2 p = b->GetPosition();
  float delta = b->GetAngle() - r->syncedAngle_;
  bool moved = std::abs(pos.x - p.x) > 1e-7f || std::abs(pos.y - p.y) > 1e-7f;
  // A resting body leaves its transform untouched, so the version stays put and its colliders can
  // skip their work.
  if (!moved && std::abs(delta) <= 1e-7f) return;
  if (moved) t->SetPosition({p.x, p.y, pos.z});
  // Only the turn since the last sync is applied, in front of the present rotation, so any tilt
  // about x or y survives. From 0.5 to 0.6 radians adds about 5.7 degrees about z.
  if (std::abs(delta) > 1e-7f) t->SetRotation(ZRotation(delta * (180.0f / b2_pi)) * t->rotation());
  r->syncedAngle_ = b->GetAngle();
  r->syncedVersion_ = t->version();
}

// Finds the nearest registered rigidbody on the object or its ancestors; a disabled one is passed
// over and the search goes on upward.
Rigidbody2D* PhysicsAccess::FindRigidbody(const SceneObject* o) {
  for (; o; o = o->parent())
    for (auto& comp : o->components())
      if (auto* r = dynamic_cast<Rigidbody2D*>(comp.get()))
        if (r->registryIndex_ >= 0) return r;
  return nullptr;
}

// Settles which body carries the collider, then updates that body, the trigger flag and finally
// the fixtures, each only when needed.
void PhysicsAccess::SyncCollider(Collider2D* c) {
  SceneObject* o = c->gameObject();
  if (!o) return;
  Transform* t = o->transform();
  State& s = S();
  bool moved = !c->synced_ || t->version() != c->seenVersion_;
  if (moved || c->seenEpoch_ != s.epoch) {
    Rigidbody2D* r = FindRigidbody(o);
    // Also true when the rigidbody's body was replaced since the last sync, or when a lone
    // collider has no static body yet. DropShape clears synced_, so the fixtures are rebuilt
    // below.
    if (r != c->rigidbody_ || (!r && !c->ownBody_) || (r && r->body_ != c->body_)) {
      DropShape(c);
      c->rigidbody_ = r;
      moved = true;
    }
    c->seenEpoch_ = s.epoch;
  }
  Rigidbody2D* r = c->rigidbody_;
  if (r) {
    if (!r->body_) SyncBody(r);
    c->body_ = r->body_;
  } else if (!c->ownBody_) {
    Frame f = FrameOf(t);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = f.position;
    def.angle = f.angle;
    c->ownBody_ = c->body_ = World().CreateBody(&def);
    moved = true;
  } else if (moved) {
    Frame f = FrameOf(t);
    c->ownBody_->SetTransform(f.position, f.angle);
  }
  if (!c->fixtures_.empty() && c->fixtures_.front()->IsSensor() != c->isTrigger) {
    // Flipping the flag in place keeps the fixtures, so a trigger change alone needs no rebuild.
    for (b2Fixture* f : c->fixtures_) f->SetSensor(c->isTrigger);
    // Bodies resting on it must wake up to notice.
    c->body_->SetAwake(true);
    for (b2ContactEdge* e = c->body_->GetContactList(); e; e = e->next) e->other->SetAwake(true);
  }
  // The relative map depends on both transforms, so a change to either one has to get past the
  // early return.
  unsigned bodyVersion = r ? r->transform()->version() : t->version();
  bool shapeChanged = !c->synced_ || c->ShapeDiffers(c->built_);
  if (!shapeChanged && !moved && bodyVersion == c->seenBodyVersion_) return;
  Affine2 rel = RelativeMap(t, c->body_->GetTransform());
  // A child collider carried along by its body has new versions but the same map, and keeps its
  // fixtures and their contacts.
  if (shapeChanged || !SameMap(rel.m, c->relative_)) Rebuild(c, rel);
  std::copy(rel.m, rel.m + 6, c->relative_);
  c->seenVersion_ = t->version();
  c->seenBodyVersion_ = bodyVersion;
  c->synced_ = true;
}

void PhysicsAccess::Rebuild(Collider2D* c, const Affine2& rel) {
  b2Body* body = c->body_;
  for (b2Fixture* f : c->fixtures_) body->DestroyFixture(f);
  c->fixtures_.clear();
  c->built_.points.clear();
  // built_ stays as the record of what the fixtures were made from; SyncCollider hands it to
  // ShapeDiffers.
  c->BuildShape(c->built_);
  const ColliderShape& shape = c->built_;
  // A Box2D circle can't be squashed, so the larger axis counts: radius 0.5 under scale (2, 1)
  // becomes 1.
  float scale = rel.MaxAxisScale();
  c->worldRadius_ = std::max(0.0f, shape.radius * scale);
  float skin = std::max(c->worldRadius_, b2_polygonRadius);

  b2FixtureDef def;
  def.density = 1;
  def.friction = 0.4f;
  def.isSensor = c->isTrigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(c);
  auto add = [&](const b2Shape& s) {
    def.shape = &s;
    // CreateFixture clones the shape, so the callers' local shapes may go out of scope.
    c->fixtures_.push_back(body->CreateFixture(&def));
  };
  auto circle = [&](b2Vec2 centre, float radius) {
    if (!(radius > 0)) return;
    b2CircleShape cs;
    cs.m_p = centre;
    cs.m_radius = radius;
    add(cs);
  };

  switch (shape.kind) {
    case ColliderShape::Kind::None: break;
    case ColliderShape::Kind::Circle:
      if (!shape.points.empty()) circle(rel.Apply(shape.points[0]), shape.radius * scale);
      break;
    case ColliderShape::Kind::Polygon: {
      std::vector<b2Vec2> pts;
      for (Vec2 p : shape.points) pts.push_back(rel.Apply(p));
      for (auto& piece : ConvexPieces(std::move(pts), c->gameObject()->name)) {
        b2PolygonShape ps;
        ps.Set(piece.data(), static_cast<int32>(piece.size()));
        ps.m_radius = skin;
        add(ps);
      }
      break;
    }
    case ColliderShape::Kind::Chain: {
      std::vector<b2Vec2> pts;
      for (Vec2 p : shape.points) {
        b2Vec2 q = rel.Apply(p);
        // Points closer than the slop to the last one kept are skipped, since Box2D can't work
        // with edges of almost no length.
        if (pts.empty() || b2DistanceSquared(pts.back(), q) >= b2_linearSlop * b2_linearSlop)
          pts.push_back(q);
      }
      // A chain shrunk to one point becomes a circle, or nothing if its radius is 0. Four points
      // give three separate edges, and an empty list gives none.
      if (pts.size() == 1) {
        circle(pts[0], c->worldRadius_);
      } else {
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
          b2EdgeShape es;
          es.SetTwoSided(pts[i], pts[i + 1]);
          es.m_radius = skin;
          add(es);
        }
      }
      break;
    }
  }
  // Each new fixture made Box2D recompute the mass, so it is set once after the last one.
  if (c->rigidbody_) ApplyMass(c->rigidbody_);
}

void PhysicsAccess::SyncAll() {
  State& s = S();
  // Bodies go first because SyncCollider measures each collider against its body's current
  // transform.
  for (Rigidbody2D* r : s.bodies) SyncBody(r);
  for (Collider2D* c : s.colliders) SyncCollider(c);
}

// A collider that exists for queries, brought up to date; false otherwise.
bool PhysicsAccess::Ready(const Collider2D* cc) {
  auto* c = const_cast<Collider2D*>(cc);
  if (c->registryIndex_ < 0 || !Usable(c)) return false;
  if (c->rigidbody_ || FindRigidbody(c->gameObject())) SyncAll();  // its body may need moving
  else SyncCollider(c);
  // A body that is not simulated is disabled, which hides its colliders from queries.
  return c->body_ && c->body_->IsEnabled() && !c->fixtures_.empty();
}

// Clears every pointer into the world before freeing it, which destroys the bodies and fixtures in
// one go. Components stay registered, so the next sync recreates them, and pendingVelocity_ is
// kept as the starting velocity.
void PhysicsAccess::ResetAll() {
  State& s = S();
  for (Collider2D* c : s.colliders) {
    c->fixtures_.clear();
    c->ownBody_ = c->body_ = nullptr;
    c->rigidbody_ = nullptr;
    c->synced_ = false;
  }
  for (Rigidbody2D* r : s.bodies) {
    r->body_ = nullptr;
    r->synced_ = false;
    r->pendingForce_ = {0, 0};
    r->pendingTorque_ = 0;
  }
  s.world.reset();
  s.gravity = kDefaultGravity;
  ++s.epoch;
}

// Gives the rigidbody an up-to-date body so callers can use body_ directly; null if it is not
// registered or has no transform to create one from.
Rigidbody2D* PhysicsAccess::Ready(Rigidbody2D* r) {
  if (r->registryIndex_ < 0) return nullptr;
  SyncBody(r);
  return r->body_ ? r : nullptr;
}

// Joining and leaving the world.

Collider2D::~Collider2D() { PhysicsAccess::Unregister(this); }
void Collider2D::OnEnable() { PhysicsAccess::Register(this); }
void Collider2D::OnDisable() { PhysicsAccess::Unregister(this); }
void Collider2D::OnDestroy() { PhysicsAccess::Unregister(this); }

// Searches afresh, since the cached rigidbody_ is only brought up to date by a sync.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  return gameObject() ? PhysicsAccess::FindRigidbody(gameObject()) : nullptr;
}

// Disabling, destroying and destruction all lead to Unregister; whichever comes first does the
// work and the others return at once.
Rigidbody2D::~Rigidbody2D() { PhysicsAccess::Unregister(this); }
void Rigidbody2D::OnEnable() { PhysicsAccess::Register(this); }
void Rigidbody2D::OnDisable() { PhysicsAccess::Unregister(this); }
void Rigidbody2D::OnDestroy() { PhysicsAccess::Unregister(this); }

}  // namespace engine
