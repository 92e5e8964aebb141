#pragma once
// The one draw order that rendering and pointer events share: by sorting order, then
// depth-first hierarchy order. An object's sorting order is inherited from its nearest
// ancestor (or itself) with an enabled SortingOverride; 0 without one.
#include <vector>

#include "engine/scene/scene.h"

namespace engine {

class SortingOverride : public Component {
 public:
  // Set in place right after AddComponent, or through a setter that marks the change (see
  // CollectDrawOrder).
  bool overrideSorting = true;
  int sortingOrder = 0;
  template <class V>
  void Fields(V& v) {
    v("overrideSorting", overrideSorting);
    v("sortingOrder", sortingOrder);
  }
};

struct DrawOrderEntry {
  SceneObject* object;
  int sortingOrder;
  int sequence;  // depth-first position
};

// Every object active in the hierarchy of the live scenes (active scene, then persistent
// ones), back to front. `out` is cleared first and reused (no allocation once it's grown).
// The order is kept between calls until the structure counter (scene_changes.h) moves, so
// code that changes a SortingOverride's fields in place, rather than through a setter,
// calls SceneChanges::MarkStructure().
void CollectDrawOrder(std::vector<DrawOrderEntry>& out);
// The sorting order in effect for `o`.
int EffectiveSortingOrder(const SceneObject* o);
// Innermost clip rectangle applying to `o` (from Clipper components on it or its
// ancestors, intersected); false when nothing clips it.
bool EffectiveClip(const SceneObject* o, Rect& clip);

}  // namespace engine
