#pragma once
// Lays its children out in a column, top to bottom.
#include "engine/ui/layout_group.h"

namespace engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
  template <class V>
  void Fields(V& v) {
    HorizontalOrVerticalLayoutGroup::Fields(v);
  }
};

}  // namespace engine
