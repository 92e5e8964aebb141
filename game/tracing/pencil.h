#pragma once
// A selectable colour for strokes and lines, on a pencil button.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace scrivlet {

class Pencil : public engine::Component {
 public:
  engine::Gradient color;
  template <class V>
  void Fields(V& v) {
    v("color", color);
  }
  void Start() override;
  void OnEnable() override;
  void EnableSelection();
  void DisableSelection();
  // The pencil button's handler: makes this the session's pencil.
  void Select();
};

}  // namespace scrivlet
