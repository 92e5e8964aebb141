#pragma once
// A closed polygon given as one path of local points (convex or not, either winding; a
// concave or many-sided outline is split into triangles).
#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    v("points", points);
  }
  void BuildShape(ColliderShape& out) const override;
  bool ShapeDiffers(const ColliderShape& built) const override;
};

}  // namespace engine
