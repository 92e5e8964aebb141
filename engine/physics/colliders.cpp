/*
 * Turns each collider's fields into a ColliderShape in object space and answers whether those
 * fields still match a shape built earlier. Each BuildShape here is paired with a ShapeDiffers
 * that tests the same kind, points and radius without building anything. The two must change
 * together: a field used by BuildShape but not compared would leave a stale shape in use, and a
 * comparison that computes a value differently would report a change on each check.
 */
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/polygon_collider2d.h"

namespace engine {
namespace {
// Adds the offset just as BuildShape does, so the exact float comparison holds while nothing has
// changed.
bool PointsDiffer(const std::vector<Vec2>& points, Vec2 offset, const ColliderShape& built) {
  if (points.size() != built.points.size()) return true;
  for (size_t i = 0; i < points.size(); ++i)
    if (points[i] + offset != built.points[i]) return true;
  return false;
}
}  // namespace

// The static empty string gives the returned reference something that outlives the call when there
// is no object.
const std::string& Collider2D::tag() const {
  static const std::string none;
  return gameObject() ? gameObject()->tag : none;
}

// Fallback for subclasses without their own comparison; it pays for a full build on each check.
bool Collider2D::ShapeDiffers(const ColliderShape& built) const {
  ColliderShape now;
  BuildShape(now);
  return !(now == built);
}

bool CircleCollider2D::ShapeDiffers(const ColliderShape& b) const {
  return b.kind != ColliderShape::Kind::Circle || b.radius != radius || b.points.size() != 1 ||
         b.points[0] != offset;
}

// Two opposite corners pin down both offset and size: offset (1, 0) with size (2, 1) gives (0,
// -0.5) and (2, 0.5).
bool BoxCollider2D::ShapeDiffers(const ColliderShape& b) const {
  return b.kind != ColliderShape::Kind::Polygon || b.radius != edgeRadius || b.points.size() != 4 ||
         b.points[0] != offset - size * 0.5f || b.points[2] != offset + size * 0.5f;
}

bool PolygonCollider2D::ShapeDiffers(const ColliderShape& b) const {
  return b.kind != ColliderShape::Kind::Polygon || b.radius != 0 || PointsDiffer(points, offset, b);
}

bool EdgeCollider2D::ShapeDiffers(const ColliderShape& b) const {
  return b.kind != ColliderShape::Kind::Chain || b.radius != edgeRadius ||
         PointsDiffer(points, offset, b);
}

void CircleCollider2D::BuildShape(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Circle;
  out.points.assign(1, offset);
  out.radius = radius;
}

// Corners run counter-clockwise from the lower left for a positive size; ShapeDiffers relies on
// corners 0 and 2 being opposite.
void BoxCollider2D::BuildShape(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Polygon;
  Vec2 h = size * 0.5f;
  out.points.resize(4);
  out.points[0] = offset + Vec2(-h.x, -h.y);
  out.points[1] = offset + Vec2(h.x, -h.y);
  out.points[2] = offset + Vec2(h.x, h.y);
  out.points[3] = offset + Vec2(-h.x, h.y);
  out.radius = edgeRadius;
}

void PolygonCollider2D::BuildShape(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Polygon;
  out.points.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) out.points[i] = points[i] + offset;
  out.radius = 0;
}

void EdgeCollider2D::BuildShape(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Chain;
  out.points.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) out.points[i] = points[i] + offset;
  out.radius = edgeRadius;
}

}  // namespace engine
