#pragma once
// Overrides the sizes a layout group reads for this object (-1: no override), or takes
// the object out of its parent's layout altogether.
#include "engine/scene/component.h"
#include "engine/ui/layout.h"

namespace engine {

class LayoutElement : public Component, public LayoutSource {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  int layoutPriority = 1;

  template <class V>
  void Fields(V& v) {
    v("ignoreLayout", ignoreLayout);
    v("minWidth", minWidth);
    v("minHeight", minHeight);
    v("preferredWidth", preferredWidth);
    v("preferredHeight", preferredHeight);
    v("flexibleWidth", flexibleWidth);
    v("flexibleHeight", flexibleHeight);
    v("layoutPriority", layoutPriority);
  }

  float LayoutMinSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
  float LayoutPreferredSize(int axis) const override { return axis == 0 ? preferredWidth : preferredHeight; }
  float LayoutFlexibleSize(int axis) const override { return axis == 0 ? flexibleWidth : flexibleHeight; }
  int LayoutPriority() const override { return layoutPriority; }
};

}  // namespace engine
