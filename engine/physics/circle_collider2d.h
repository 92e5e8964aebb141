#pragma once
// A circle. Under non-uniform scale it stays a circle, scaled by the larger of |x| and |y|.
#include "engine/physics/collider2d.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    v("radius", radius);
  }
  void BuildShape(ColliderShape& out) const override;
  bool ShapeDiffers(const ColliderShape& built) const override;
};

}  // namespace engine
