#pragma once
// Lays its children out in a row, left to right.
#include "engine/ui/layout_group.h"

namespace engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
  template <class V>
  void Fields(V& v) {
    HorizontalOrVerticalLayoutGroup::Fields(v);
  }
};

}  // namespace engine
