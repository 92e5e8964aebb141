#pragma once
// The base of every 2D collider. A collider describes a shape in its object's local space
// (offset included); the physics layer places that shape in the world through the object's
// transform, rotation and scale included, and rebuilds it lazily before each step or query
// when the transform or the collider's fields have changed. Only colliders that are enabled
// on objects active in the hierarchy exist for queries.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

// A collider's shape in its object's local space, as the physics layer consumes it.
struct ColliderShape {
  enum class Kind { None, Circle, Polygon, Chain };
  Kind kind = Kind::None;
  // Circle: the centre. Polygon: the outline (any winding, convex or not). Chain: an open
  // polyline.
  std::vector<Vec2> points;
  // Circle: its radius. Polygon and chain: the rounding around the outline or line.
  float radius = 0;
  bool operator==(const ColliderShape&) const = default;
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  Vec2 offset{0, 0};
  // Triggers take part in queries like any collider but push no body.
  bool isTrigger = false;

  template <class V>
  void Fields(V& v) {
    v("offset", offset);
    v("isTrigger", isTrigger);
  }

  // The tag of this collider's object ("" when it has none).
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const { return tag() == t; }
  Ref<SceneObject> objectRef() const { return Ref<SceneObject>(gameObject()); }

  // The rigidbody this collider moves with: the nearest enabled Rigidbody2D on its object
  // or an ancestor, or null (then the collider is static and follows its transform).
  Rigidbody2D* attachedRigidbody() const;

  // Whether the world point `p` lies in the collider (a thick line counts its radius).
  // False for a collider that is disabled or on an inactive object.
  bool OverlapPoint(Vec2 p) const;
  // The point of the collider nearest to `p`; `p` itself when it lies inside. A collider
  // that does not exist for queries (disabled, inactive, empty shape) returns `p`.
  Vec2 ClosestPoint(Vec2 p) const;
  // Distance from `p` to the collider, 0 inside; infinity when the collider does not exist
  // for queries.
  float Distance(Vec2 p) const;
  // The world-space axis-aligned box around the collider (empty at the object's position
  // when it has no shape).
  Rect bounds() const;

  // The local shape; the subclasses describe themselves. A plain Collider2D has none.
  virtual void BuildShape(ColliderShape& out) const { out.kind = ColliderShape::Kind::None; }
  // Whether BuildShape would now give something other than `built` (checked before every
  // query, so subclasses compare their fields directly instead of building).
  virtual bool ShapeDiffers(const ColliderShape& built) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct PhysicsAccess;

  // Physics bookkeeping, kept by engine/physics/world_sync.cpp.
  int registryIndex_ = -1;
  b2Body* ownBody_ = nullptr;  // the static body of a collider without a rigidbody
  b2Body* body_ = nullptr;     // the body its fixtures hang on (own or the rigidbody's)
  Rigidbody2D* rigidbody_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  ColliderShape built_;    // the shape the fixtures were made from
  float relative_[6] = {};  // collider-local -> body-local affine map of the fixtures
  float worldRadius_ = 0;   // the rounding of polygons and lines, scaled
  unsigned seenVersion_ = 0;
  unsigned seenBodyVersion_ = 0;
  uint64_t seenEpoch_ = 0;
  bool synced_ = false;
};

}  // namespace engine
