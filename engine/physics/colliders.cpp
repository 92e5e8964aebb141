#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/polygon_collider2d.h"

namespace engine {

void CircleCollider2D::BuildShape(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Circle;
  out.points.assign(1, offset);
  out.radius = radius;
}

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
