#pragma once
// A rectangle centred on the offset, optionally rounded by `edgeRadius` (which grows it).
#include "engine/physics/collider2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  float edgeRadius = 0;

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    v("size", size);
    v("edgeRadius", edgeRadius);
  }
  void BuildShape(ColliderShape& out) const override;
  bool ShapeDiffers(const ColliderShape& built) const override;
};

}  // namespace engine
