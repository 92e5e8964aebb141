#pragma once
// An open polyline, thickened by `edgeRadius` on every side (a stroke's body is one of
// these). A single point with a radius is a disc. The radius scales with the larger of the
// object's |x| and |y| scale.
#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

class EdgeCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
  float edgeRadius = 0;

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    v("points", points);
    v("edgeRadius", edgeRadius);
  }
  void BuildShape(ColliderShape& out) const override;
  bool ShapeDiffers(const ColliderShape& built) const override;
};

}  // namespace engine
