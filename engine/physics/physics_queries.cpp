// Queries on the world: ray casts, point tests, closest points and bounds. Each one first
// brings the colliders up to date with the scene, then asks Box2D; where several colliders
// answer, "topmost" and nearest-first order are decided here (see physics2d.h).
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <box2d/b2_distance.h>

#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene.h"

namespace engine {

using namespace physics_detail;

namespace {

// Stands in for an infinite distance, which would turn the ray's end point into infinity or, where
// a direction component is 0, NaN.
constexpr float kRayLengthCap = 1.0e6f;

// The core distance between a world point and a fixture's shape (radii left out), and the
// nearest point of that core.
float CoreDistance(const b2Fixture* f, b2Vec2 p, b2Vec2* nearest) {
  b2DistanceInput in;
  in.proxyA.Set(&p, 1, 0.0f);
  // Child 0 is the whole shape for circles, polygons and single edges; a Box2D chain shape would
  // have more children.
  in.proxyB.Set(f->GetShape(), 0);
  in.transformA.SetIdentity();
  in.transformB = f->GetBody()->GetTransform();
  in.useRadii = false;
  b2SimplexCache cache;
  // A count of zero tells b2Distance to start afresh instead of reading the uninitialised cache.
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  if (nearest) *nearest = out.pointB;
  return out.distance;
}

// Depth-first position of a collider's object: its scene (active, persistent, other),
// then the sibling indices from the root down. A parent's key is a prefix of its
// children's, so comparing keys orders objects depth-first.
std::vector<int> HierarchyKey(const SceneObject* o) {
  // Indices are gathered from the object up to the root, then the scene, and reversed. Child 1 of
  // root 2 in the active scene collects 1, 2, 0 and yields {0, 2, 1}.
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
  // Depths within 1e-6 count as equal, so rounding noise in world positions doesn't override
  // hierarchy order.
  if (std::abs(za - zb) > 1e-6f) return za < zb;
  if (a->gameObject() != b->gameObject()) {
    std::vector<int> ka = HierarchyKey(a->gameObject()), kb = HierarchyKey(b->gameObject());
    // Vectors compare lexicographically, and a longer key beats its own prefix, so {0, 2, 1} lies
    // above its parent {0, 2}.
    if (ka != kb) return ka > kb;
  }
  return ComponentIndex(a) > ComponentIndex(b);
}

// The colliders containing `p`, topmost first. It works on the fixtures as they stand, so the
// caller must sync beforehand.
std::vector<Collider2D*> CollidersAt(b2Vec2 p) {
  struct Query : b2QueryCallback {
    std::vector<Collider2D*> found;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = Owner(f);
      // One collider can own several fixtures, such as the pieces of a concave polygon, but must
      // be listed once.
      if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
      return true;
    }
  } q;
  b2AABB box;
  box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
  World().QueryAABB(&q, box);
  std::vector<Collider2D*> out;
  // The box query only compares bounding boxes, so each candidate still needs the exact test.
  for (Collider2D* c : q.found)
    if (Usable(c) && PhysicsAccess::Contains(c, p)) out.push_back(c);
  std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return Above(a, b); });
  return out;
}

}  // namespace

// One containing fixture is enough. Polygons test their interior first and then fall through to
// the rounding around it; edges have no interior, so with a zero radius they contain no point.
bool PhysicsAccess::Contains(const Collider2D* c, b2Vec2 p) {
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
float PhysicsAccess::Nearest(const Collider2D* c, b2Vec2 p, b2Vec2* point) {
  // Testing the whole collider first means a point inside one piece is never measured against the
  // border of another.
  if (Contains(c, p)) {
    *point = p;
    return 0;
  }
  // Without fixtures the result stays infinite and `point` is left untouched, so callers that read
  // it must set it first.
  float best = Physics2D::kInfinity;
  for (b2Fixture* f : c->fixtures_) {
    b2Vec2 core;
    float d = CoreDistance(f, p, &core);
    // Circles are their centre grown by the radius; the rest their outline or line
    // grown by the collider's rounding.
    float round = f->GetType() == b2Shape::e_circle ? f->GetShape()->m_radius : c->worldRadius_;
    b2Vec2 q = core;
    // Moves from the core towards `p` by the rounding: core (0,0), p (4,0) and radius 1 give the
    // surface point (1,0) at distance 3. At almost zero distance there is no usable direction, so
    // the core point is kept.
    if (d > 1e-9f) q = core + (round / d) * (p - core);
    float surface = std::max(0.0f, d - round);
    if (surface < best) {
      best = surface;
      *point = q;
    }
  }
  return best;
}

Rect PhysicsAccess::Bounds(const Collider2D* c) {
  bool any = false;
  b2Vec2 lo(0, 0), hi(0, 0);
  auto grow = [&](b2Vec2 p, float r) {
    b2Vec2 a(p.x - r, p.y - r), b(p.x + r, p.y + r);
    // The first point starts the box; merging it with the zero-initialised corners would always
    // pull in the world origin.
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
      // Growing each vertex by the radius is enough, since the extremes of a rounded outline lie
      // around its vertices.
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

bool Collider2D::OverlapPoint(Vec2 p) const {
  return PhysicsAccess::Ready(this) && PhysicsAccess::Contains(this, B(p));
}

Vec2 Collider2D::ClosestPoint(Vec2 p) const {
  if (!PhysicsAccess::Ready(this)) return p;
  // Starts as `p` so that a collider without fixtures returns the point unchanged.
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
  // The result is ignored on purpose: the call is made to bring the fixtures up to date, and
  // Bounds has its own answer when there are none.
  PhysicsAccess::Ready(this);
  return PhysicsAccess::Bounds(this);
}

// The reference is resolved on each call, and the accessors below go through this one, so they
// share its null case.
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

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance) {
  PhysicsAccess::SyncAll();
  std::vector<RaycastHit2D> hits;
  b2Vec2 o = B(origin);
  float len = glm::length(direction);
  Vec2 dir = len > 0 ? direction / len : Vec2(0);
  // Colliders around the origin come first, in topmost order, with distance and fraction left at
  // 0. For a zero direction they are the whole answer.
  for (Collider2D* c : CollidersAt(o)) {
    RaycastHit2D h;
    h.collider = c;
    h.point = origin;
    h.normal = -dir;
    hits.push_back(h);
  }
  // Also stops on a zero, negative or NaN distance, still returning the hits at the origin.
  if (len <= 0 || !(distance > 0)) return hits;

  float reach = std::min(distance, kRayLengthCap);
  struct Cast : b2RayCastCallback {
    std::vector<std::pair<Collider2D*, RaycastHit2D>> found;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
      Collider2D* c = Owner(f);
      auto it = std::find_if(found.begin(), found.end(), [c](auto& e) { return e.first == c; });
      // Box2D reports fixtures in no particular order, so only the nearest hit of each collider is
      // kept.
      if (it != found.end() && it->second.fraction <= fraction) return 1;
      RaycastHit2D h;
      h.point = V(p);
      h.normal = V(n);
      h.fraction = fraction;
      if (it != found.end()) it->second = h;
      else found.emplace_back(c, h);
      // Returning 1 keeps the ray at full length; returning the fraction would shorten it and lose
      // the hits further on.
      return 1;
    }
  } cast;
  World().RayCast(&cast, o, o + reach * B(dir));
  // Remembers where the origin hits end, because the loop appends to the same vector.
  size_t inside = hits.size();
  for (auto& [c, h] : cast.found) {
    if (!Usable(c)) continue;
    bool seen = false;
    for (size_t i = 0; i < inside; ++i) seen = seen || hits[i].collider.Get() == c;
    // A collider that contains the origin is already listed, though the ray may still enter
    // another of its fixtures.
    if (seen) continue;
    h.collider = c;
    // The fraction refers to the capped length, so 0.25 of a reach of 8 is a distance of 2.
    h.distance = h.fraction * reach;
    hits.push_back(h);
  }
  // Only the ray hits are sorted; the origin hits before them keep their topmost order.
  std::stable_sort(hits.begin() + static_cast<long>(inside), hits.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  return hits;
}

// Takes the front of the full list, so a collider containing the origin wins over anything further
// along the ray, and a miss gives a hit that tests false.
RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance) {
  auto hits = RaycastAll(origin, direction, distance);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

// Syncs before the lookup because CollidersAt doesn't do it itself.
Collider2D* Physics2D::OverlapPoint(Vec2 p) {
  PhysicsAccess::SyncAll();
  auto found = CollidersAt(B(p));
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 p) {
  PhysicsAccess::SyncAll();
  return CollidersAt(B(p));
}

}  // namespace engine
