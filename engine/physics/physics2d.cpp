// The Box2D side of the physics layer. Every collider and rigidbody that is enabled on an
// active object is in a registry here; their Box2D bodies and fixtures are made, moved and
// rebuilt lazily by Sync*, which runs before each step and each query and never inside a
// world callback (Box2D forbids creating or destroying bodies there). Fixture user data
// points at the owning Collider2D; a collider always removes its fixtures before it goes,
// so those pointers are valid whenever the world is.
#include "engine/physics/physics2d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "engine/core/log.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

constexpr Vec2 kDefaultGravity{0.0f, -9.81f};
constexpr float kMaxSubstep = 1.0f / 60.0f;
constexpr int kMaxSubsteps = 8;
constexpr float kRayLengthCap = 1.0e6f;

struct State {
  std::unique_ptr<b2World> world;
  Vec2 gravity = kDefaultGravity;
  std::vector<Collider2D*> colliders;
  std::vector<Rigidbody2D*> bodies;
  // Raised whenever a rigidbody comes or goes, so colliders look for theirs again.
  uint64_t epoch = 1;
};

// Never destroyed: components may outlive any static destruction order at exit.
State& S() {
  static State* s = new State;
  return *s;
}

b2World& World() {
  State& s = S();
  if (!s.world) s.world = std::make_unique<b2World>(b2Vec2(s.gravity.x, s.gravity.y));
  return *s.world;
}

b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }

// The 2D part of an affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2 {
  float m[6] = {1, 0, 0, 1, 0, 0};  // a, b, c, d, tx, ty
  b2Vec2 Apply(Vec2 p) const { return {m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]}; }
  float MaxAxisScale() const {
    return std::max(std::hypot(m[0], m[1]), std::hypot(m[2], m[3]));
  }
};

// The rigid frame (position and z angle) a body takes from a transform.
struct Frame {
  b2Vec2 position{0, 0};
  float angle = 0;
};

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
  const Mat4& w = t->localToWorldMatrix();
  b2Vec2 ax = b2MulT(body.q, b2Vec2(w[0][0], w[0][1]));
  b2Vec2 ay = b2MulT(body.q, b2Vec2(w[1][0], w[1][1]));
  b2Vec2 tr = b2MulT(body, b2Vec2(w[3][0], w[3][1]));
  Affine2 a;
  a.m[0] = ax.x, a.m[1] = ax.y, a.m[2] = ay.x, a.m[3] = ay.y, a.m[4] = tr.x, a.m[5] = tr.y;
  return a;
}

bool SameMap(const float* x, const float* y) {
  for (int i = 0; i < 6; ++i)
    if (std::abs(x[i] - y[i]) > 1e-5f * (1.0f + std::abs(y[i]))) return false;
  return true;
}

float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); }

// A convex piece Box2D accepts: three to eight vertices that don't collapse under its
// welding (half a linear slop) and enclose a real area.
bool ValidPiece(const b2Vec2* v, int n) {
  if (n < 3 || n > b2_maxPolygonVertices) return false;
  for (int i = 0; i < n; ++i)
    if (b2DistanceSquared(v[i], v[(i + 1) % n]) < b2_linearSlop * b2_linearSlop) return false;
  float area = 0;
  for (int i = 1; i + 1 < n; ++i) area += Cross(v[0], v[i], v[i + 1]);
  return std::abs(area) * 0.5f > 1e-6f;
}

// Splits a simple polygon (either winding) into convex pieces: the polygon itself when it
// is convex with at most eight vertices, triangles by ear clipping otherwise.
std::vector<std::vector<b2Vec2>> ConvexPieces(std::vector<b2Vec2> p, const std::string& who) {
  std::vector<std::vector<b2Vec2>> out;
  // Drop repeated and collinear points.
  for (bool changed = true; changed && p.size() >= 3;) {
    changed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      b2Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      float len = std::max(b2Distance(a, b), b2Distance(b, c));
      if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop ||
          std::abs(Cross(a, b, c)) <= 1e-6f * len * len) {
        p.erase(p.begin() + static_cast<long>(i));
        changed = true;
        break;
      }
    }
  }
  if (p.size() < 3) return out;
  float area = 0;
  for (size_t i = 1; i + 1 < p.size(); ++i) area += Cross(p[0], p[i], p[i + 1]);
  if (area < 0) std::reverse(p.begin(), p.end());
  bool convex = true;
  for (size_t i = 0; i < p.size(); ++i)
    if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0) convex = false;
  if (convex && p.size() <= static_cast<size_t>(b2_maxPolygonVertices)) {
    if (ValidPiece(p.data(), static_cast<int>(p.size()))) out.push_back(p);
    return out;
  }
  std::vector<b2Vec2> rest = p;
  while (rest.size() > 3) {
    size_t n = rest.size();
    bool cut = false;
    for (size_t i = 0; i < n; ++i) {
      b2Vec2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
      if (Cross(a, b, c) <= 0) continue;
      // A vertex on the ear's border (within rounding) blocks it too: a diagonal through a
      // reflex vertex would cut across the outside.
      float size = std::max({b2DistanceSquared(a, b), b2DistanceSquared(b, c), b2DistanceSquared(c, a)});
      float eps = -1e-5f * size;
      bool empty = true;
      for (size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        b2Vec2 q = rest[j];
        if (Cross(a, b, q) >= eps && Cross(b, c, q) >= eps && Cross(c, a, q) >= eps) empty = false;
      }
      if (!empty) continue;
      std::vector<b2Vec2> tri{a, b, c};
      if (ValidPiece(tri.data(), 3)) out.push_back(tri);
      rest.erase(rest.begin() + static_cast<long>(i));
      cut = true;
      break;
    }
    if (!cut) {
      Log::Warning("polygon collider on " + who + " crosses itself; part of it is left out");
      return out;
    }
  }
  if (ValidPiece(rest.data(), 3)) out.push_back(rest);
  return out;
}

bool Usable(const Collider2D* c) {
  const SceneObject* o = c->gameObject();
  return o && !o->IsDestroying() && !c->IsDestroying() && c->isActiveAndEnabled();
}

Collider2D* Owner(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The core distance between a world point and a fixture's shape (radii left out), and the
// nearest point of that core.
float CoreDistance(const b2Fixture* f, b2Vec2 p, b2Vec2* nearest) {
  b2DistanceInput in;
  in.proxyA.Set(&p, 1, 0.0f);
  in.proxyB.Set(f->GetShape(), 0);
  in.transformA.SetIdentity();
  in.transformB = f->GetBody()->GetTransform();
  in.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  if (nearest) *nearest = out.pointB;
  return out.distance;
}

}  // namespace

// Everything that touches the private physics state of colliders and rigidbodies.
struct PhysicsAccess {
  // ------------------------------------------------------------ registry
  static void Register(Collider2D* c) {
    if (c->registryIndex_ >= 0) return;
    c->registryIndex_ = static_cast<int>(S().colliders.size());
    S().colliders.push_back(c);
    c->synced_ = false;
  }
  static void Unregister(Collider2D* c) {
    if (c->registryIndex_ < 0) return;
    DropShape(c);
    auto& v = S().colliders;
    size_t i = static_cast<size_t>(c->registryIndex_);
    v[i] = v.back();
    v[i]->registryIndex_ = static_cast<int>(i);
    v.pop_back();
    c->registryIndex_ = -1;
  }
  static void Register(Rigidbody2D* r) {
    if (r->registryIndex_ >= 0) return;
    r->registryIndex_ = static_cast<int>(S().bodies.size());
    S().bodies.push_back(r);
    r->synced_ = false;
    ++S().epoch;
  }
  static void Unregister(Rigidbody2D* r) {
    if (r->registryIndex_ < 0) return;
    if (r->body_) {
      r->pendingVelocity_ = V(r->body_->GetLinearVelocity());
      r->pendingAngularVelocity_ = r->body_->GetAngularVelocity() * (180.0f / b2_pi);
    }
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
  static void DropShape(Collider2D* c) {
    if (S().world) {
      if (c->body_)
        for (b2Fixture* f : c->fixtures_) c->body_->DestroyFixture(f);
      if (c->ownBody_) S().world->DestroyBody(c->ownBody_);
    }
    c->fixtures_.clear();
    if (c->rigidbody_ && c->rigidbody_->body_ && S().world) ApplyMass(c->rigidbody_);
    c->ownBody_ = nullptr;
    c->body_ = nullptr;
    c->rigidbody_ = nullptr;
    c->synced_ = false;
  }

  // ------------------------------------------------------------ rigidbodies
  static b2BodyType TypeOf(RigidbodyType2D t) {
    switch (t) {
      case RigidbodyType2D::Kinematic: return b2_kinematicBody;
      case RigidbodyType2D::Static: return b2_staticBody;
      default: return b2_dynamicBody;
    }
  }

  static void ApplyMass(Rigidbody2D* r) {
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
      md.I = 0.125f * mass;  // a disc of diameter 1
    }
    b->SetMassData(&md);
  }

  static void SyncBody(Rigidbody2D* r) {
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
      ApplyMass(r);
    }
    if (b->GetGravityScale() != r->gravityScale) b->SetGravityScale(r->gravityScale);
    if (b->GetLinearDamping() != r->linearDrag) b->SetLinearDamping(r->linearDrag);
    if (b->GetAngularDamping() != r->angularDrag) b->SetAngularDamping(r->angularDrag);
    if (b->IsFixedRotation() != r->freezeRotation) {
      b->SetFixedRotation(r->freezeRotation);
      ApplyMass(r);
    }
    if (b->GetType() == b2_dynamicBody && std::abs(b->GetMass() - std::max(r->mass, 1e-4f)) > 1e-6f)
      ApplyMass(r);
    if (b->IsEnabled() != r->simulated) b->SetEnabled(r->simulated);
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
  static void WriteBack(Rigidbody2D* r) {
    b2Body* b = r->body_;
    Transform* t = r->transform();
    if (!b || !t || b->GetType() == b2_staticBody || !b->IsEnabled()) return;
    Vec3 pos = t->position();
    b2Vec2 p = b->GetPosition();
    float delta = b->GetAngle() - r->syncedAngle_;
    bool moved = std::abs(pos.x - p.x) > 1e-7f || std::abs(pos.y - p.y) > 1e-7f;
    if (!moved && std::abs(delta) <= 1e-7f) return;
    if (moved) t->SetPosition({p.x, p.y, pos.z});
    if (std::abs(delta) > 1e-7f) t->SetRotation(ZRotation(delta * (180.0f / b2_pi)) * t->rotation());
    r->syncedAngle_ = b->GetAngle();
    r->syncedVersion_ = t->version();
  }

  // ------------------------------------------------------------ colliders
  static Rigidbody2D* FindRigidbody(const SceneObject* o) {
    for (; o; o = o->parent())
      for (auto& comp : o->components())
        if (auto* r = dynamic_cast<Rigidbody2D*>(comp.get()))
          if (r->registryIndex_ >= 0) return r;
    return nullptr;
  }

  static void SyncCollider(Collider2D* c) {
    SceneObject* o = c->gameObject();
    if (!o) return;
    Transform* t = o->transform();
    State& s = S();
    bool moved = !c->synced_ || t->version() != c->seenVersion_;
    if (moved || c->seenEpoch_ != s.epoch) {
      Rigidbody2D* r = FindRigidbody(o);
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
      for (b2Fixture* f : c->fixtures_) f->SetSensor(c->isTrigger);
      // Bodies resting on it must wake up to notice.
      c->body_->SetAwake(true);
      for (b2ContactEdge* e = c->body_->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    }
    unsigned bodyVersion = r ? r->transform()->version() : t->version();
    bool shapeChanged = !c->synced_ || c->ShapeDiffers(c->built_);
    if (!shapeChanged && !moved && bodyVersion == c->seenBodyVersion_) return;
    Affine2 rel = RelativeMap(t, c->body_->GetTransform());
    if (shapeChanged || !SameMap(rel.m, c->relative_)) Rebuild(c, rel);
    std::copy(rel.m, rel.m + 6, c->relative_);
    c->seenVersion_ = t->version();
    c->seenBodyVersion_ = bodyVersion;
    c->synced_ = true;
  }

  static void Rebuild(Collider2D* c, const Affine2& rel) {
    b2Body* body = c->body_;
    for (b2Fixture* f : c->fixtures_) body->DestroyFixture(f);
    c->fixtures_.clear();
    c->built_.points.clear();
    c->BuildShape(c->built_);
    const ColliderShape& shape = c->built_;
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
          if (pts.empty() || b2DistanceSquared(pts.back(), q) >= b2_linearSlop * b2_linearSlop)
            pts.push_back(q);
        }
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
    if (c->rigidbody_) ApplyMass(c->rigidbody_);
  }

  static void SyncAll() {
    State& s = S();
    for (Rigidbody2D* r : s.bodies) SyncBody(r);
    for (Collider2D* c : s.colliders) SyncCollider(c);
  }

  // A collider that exists for queries, brought up to date; false otherwise.
  static bool Ready(const Collider2D* cc) {
    auto* c = const_cast<Collider2D*>(cc);
    if (c->registryIndex_ < 0 || !Usable(c)) return false;
    if (c->rigidbody_ || FindRigidbody(c->gameObject())) SyncAll();  // its body may need moving
    else SyncCollider(c);
    return c->body_ && c->body_->IsEnabled() && !c->fixtures_.empty();
  }

  static bool Contains(const Collider2D* c, b2Vec2 p) {
    for (b2Fixture* f : c->fixtures_) {
      switch (f->GetType()) {
        case b2Shape::e_circle:
          if (f->TestPoint(p)) return true;
          break;
        case b2Shape::e_polygon:
          if (f->TestPoint(p)) return true;
          [[fallthrough]];
        default:
          if (c->worldRadius_ > 0 && CoreDistance(f, p, nullptr) <= c->worldRadius_) return true;
      }
    }
    return false;
  }

  // Distance to the surface (0 inside) and the nearest surface point.
  static float Nearest(const Collider2D* c, b2Vec2 p, b2Vec2* point) {
    if (Contains(c, p)) {
      *point = p;
      return 0;
    }
    float best = Physics2D::kInfinity;
    for (b2Fixture* f : c->fixtures_) {
      b2Vec2 core;
      float d = CoreDistance(f, p, &core);
      // Circles are their centre grown by the radius; the rest their outline or line
      // grown by the collider's rounding.
      float round = f->GetType() == b2Shape::e_circle ? f->GetShape()->m_radius : c->worldRadius_;
      b2Vec2 q = core;
      if (d > 1e-9f) q = core + (round / d) * (p - core);
      float surface = std::max(0.0f, d - round);
      if (surface < best) {
        best = surface;
        *point = q;
      }
    }
    return best;
  }

  static Rect Bounds(const Collider2D* c) {
    bool any = false;
    b2Vec2 lo(0, 0), hi(0, 0);
    auto grow = [&](b2Vec2 p, float r) {
      b2Vec2 a(p.x - r, p.y - r), b(p.x + r, p.y + r);
      if (!any) lo = a, hi = b, any = true;
      else lo = b2Min(lo, a), hi = b2Max(hi, b);
    };
    for (b2Fixture* f : c->fixtures_) {
      const b2Transform& xf = f->GetBody()->GetTransform();
      const b2Shape* s = f->GetShape();
      if (f->GetType() == b2Shape::e_circle) {
        auto* cs = static_cast<const b2CircleShape*>(s);
        grow(b2Mul(xf, cs->m_p), cs->m_radius);
      } else if (f->GetType() == b2Shape::e_polygon) {
        auto* ps = static_cast<const b2PolygonShape*>(s);
        for (int i = 0; i < ps->m_count; ++i) grow(b2Mul(xf, ps->m_vertices[i]), c->worldRadius_);
      } else if (f->GetType() == b2Shape::e_edge) {
        auto* es = static_cast<const b2EdgeShape*>(s);
        grow(b2Mul(xf, es->m_vertex1), c->worldRadius_);
        grow(b2Mul(xf, es->m_vertex2), c->worldRadius_);
      }
    }
    if (!any) {
      Vec3 p = c->transform() ? c->transform()->position() : Vec3(0);
      return {p.x, p.y, 0, 0};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }

  static void ResetAll() {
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

  static Rigidbody2D* Ready(Rigidbody2D* r) {
    if (r->registryIndex_ < 0) return nullptr;
    SyncBody(r);
    return r->body_ ? r : nullptr;
  }
  static b2Body* BodyOf(const Rigidbody2D* r) { return r->body_; }
  static Vec2& PendingForce(Rigidbody2D* r) { return r->pendingForce_; }
  static float& PendingTorque(Rigidbody2D* r) { return r->pendingTorque_; }
  static Vec2& PendingVelocity(Rigidbody2D* r) { return r->pendingVelocity_; }
  static float& PendingAngularVelocity(Rigidbody2D* r) { return r->pendingAngularVelocity_; }
};

namespace {

// Depth-first position of a collider's object: its scene (active, persistent, other),
// then the sibling indices from the root down. A parent's key is a prefix of its
// children's, so comparing keys orders objects depth-first.
std::vector<int> HierarchyKey(const SceneObject* o) {
  std::vector<int> key;
  const SceneObject* root = o;
  for (; o; o = o->parent()) {
    key.push_back(o->siblingIndex());
    root = o;
  }
  int scene = root->scene() == SceneManager::ActiveScene()       ? 0
              : root->scene() == SceneManager::PersistentScene() ? 1
                                                                 : 2;
  key.push_back(scene);
  std::reverse(key.begin(), key.end());
  return key;
}

int ComponentIndex(const Collider2D* c) {
  const auto& comps = c->gameObject()->components();
  for (size_t i = 0; i < comps.size(); ++i)
    if (comps[i].get() == c) return static_cast<int>(i);
  return 0;
}

// True when `a` lies on top of `b`: nearer the camera (smaller z), else later in
// hierarchy order.
bool Above(const Collider2D* a, const Collider2D* b) {
  float za = a->transform()->position().z, zb = b->transform()->position().z;
  if (std::abs(za - zb) > 1e-6f) return za < zb;
  if (a->gameObject() != b->gameObject()) {
    std::vector<int> ka = HierarchyKey(a->gameObject()), kb = HierarchyKey(b->gameObject());
    if (ka != kb) return ka > kb;
  }
  return ComponentIndex(a) > ComponentIndex(b);
}

std::vector<Collider2D*> CollidersAt(b2Vec2 p) {
  struct Query : b2QueryCallback {
    std::vector<Collider2D*> found;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = Owner(f);
      if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
      return true;
    }
  } q;
  b2AABB box;
  box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
  World().QueryAABB(&q, box);
  std::vector<Collider2D*> out;
  for (Collider2D* c : q.found)
    if (Usable(c) && PhysicsAccess::Contains(c, p)) out.push_back(c);
  std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return Above(a, b); });
  return out;
}

}  // namespace

// ------------------------------------------------------------ Collider2D

Collider2D::~Collider2D() { PhysicsAccess::Unregister(this); }
void Collider2D::OnEnable() { PhysicsAccess::Register(this); }
void Collider2D::OnDisable() { PhysicsAccess::Unregister(this); }
void Collider2D::OnDestroy() { PhysicsAccess::Unregister(this); }

const std::string& Collider2D::tag() const {
  static const std::string none;
  return gameObject() ? gameObject()->tag : none;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return gameObject() ? PhysicsAccess::FindRigidbody(gameObject()) : nullptr;
}

bool Collider2D::OverlapPoint(Vec2 p) const {
  return PhysicsAccess::Ready(this) && PhysicsAccess::Contains(this, B(p));
}

Vec2 Collider2D::ClosestPoint(Vec2 p) const {
  if (!PhysicsAccess::Ready(this)) return p;
  b2Vec2 q = B(p);
  PhysicsAccess::Nearest(this, B(p), &q);
  return V(q);
}

float Collider2D::Distance(Vec2 p) const {
  if (!PhysicsAccess::Ready(this)) return Physics2D::kInfinity;
  b2Vec2 q;
  return PhysicsAccess::Nearest(this, B(p), &q);
}

Rect Collider2D::bounds() const {
  PhysicsAccess::Ready(this);
  return PhysicsAccess::Bounds(this);
}

// ------------------------------------------------------------ Rigidbody2D

Rigidbody2D::~Rigidbody2D() { PhysicsAccess::Unregister(this); }
void Rigidbody2D::OnEnable() { PhysicsAccess::Register(this); }
void Rigidbody2D::OnDisable() { PhysicsAccess::Unregister(this); }
void Rigidbody2D::OnDestroy() { PhysicsAccess::Unregister(this); }

Vec2 Rigidbody2D::velocity() const {
  return body_ ? V(body_->GetLinearVelocity()) : pendingVelocity_;
}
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
Vec2 Rigidbody2D::position() const {
  if (body_) return V(body_->GetPosition());
  return transform() ? Vec2(transform()->position()) : Vec2(0);
}
float Rigidbody2D::rotation() const {
  if (body_) return body_->GetAngle() * (180.0f / b2_pi);
  return transform() ? transform()->eulerAngles().z : 0.0f;
}
bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!PhysicsAccess::Ready(this) || body_->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter(B(force), true);
  else pendingForce_ += force;
  body_->SetAwake(true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!PhysicsAccess::Ready(this) || body_->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque, true);
  else pendingTorque_ += torque;
  body_->SetAwake(true);
}

// ------------------------------------------------------------ Physics2D

SceneObject* RaycastHit2D::gameObject() const {
  Collider2D* c = collider.Get();
  return c ? c->gameObject() : nullptr;
}
Transform* RaycastHit2D::transform() const {
  SceneObject* o = gameObject();
  return o ? o->transform() : nullptr;
}
std::string RaycastHit2D::tag() const {
  SceneObject* o = gameObject();
  return o ? o->tag : std::string();
}
bool RaycastHit2D::CompareTag(std::string_view t) const {
  SceneObject* o = gameObject();
  return o && o->tag == t;
}

Vec2 Physics2D::gravity() { return S().gravity; }
void Physics2D::SetGravity(Vec2 g) {
  S().gravity = g;
  if (S().world) S().world->SetGravity(B(g));
}

void Physics2D::SyncTransforms() { PhysicsAccess::SyncAll(); }

void Physics2D::Step(float dt) {
  if (!(dt > 0)) return;
  PhysicsAccess::SyncAll();
  State& s = S();
  int n = std::clamp(static_cast<int>(std::ceil(dt / kMaxSubstep - 1e-4f)), 1, kMaxSubsteps);
  float h = dt / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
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

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance) {
  PhysicsAccess::SyncAll();
  std::vector<RaycastHit2D> hits;
  b2Vec2 o = B(origin);
  float len = glm::length(direction);
  Vec2 dir = len > 0 ? direction / len : Vec2(0);
  for (Collider2D* c : CollidersAt(o)) {
    RaycastHit2D h;
    h.collider = c;
    h.point = origin;
    h.normal = -dir;
    hits.push_back(h);
  }
  if (len <= 0 || !(distance > 0)) return hits;

  float reach = std::min(distance, kRayLengthCap);
  struct Cast : b2RayCastCallback {
    std::vector<std::pair<Collider2D*, RaycastHit2D>> found;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
      Collider2D* c = Owner(f);
      auto it = std::find_if(found.begin(), found.end(), [c](auto& e) { return e.first == c; });
      if (it != found.end() && it->second.fraction <= fraction) return 1;
      RaycastHit2D h;
      h.point = V(p);
      h.normal = V(n);
      h.fraction = fraction;
      if (it != found.end()) it->second = h;
      else found.emplace_back(c, h);
      return 1;
    }
  } cast;
  World().RayCast(&cast, o, o + reach * B(dir));
  size_t inside = hits.size();
  for (auto& [c, h] : cast.found) {
    if (!Usable(c)) continue;
    bool seen = false;
    for (size_t i = 0; i < inside; ++i) seen = seen || hits[i].collider.Get() == c;
    if (seen) continue;
    h.collider = c;
    h.distance = h.fraction * reach;
    hits.push_back(h);
  }
  std::stable_sort(hits.begin() + static_cast<long>(inside), hits.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  return hits;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance) {
  auto hits = RaycastAll(origin, direction, distance);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

Collider2D* Physics2D::OverlapPoint(Vec2 p) {
  PhysicsAccess::SyncAll();
  auto found = CollidersAt(B(p));
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 p) {
  PhysicsAccess::SyncAll();
  return CollidersAt(B(p));
}

void Physics2D::Reset() { PhysicsAccess::ResetAll(); }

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
