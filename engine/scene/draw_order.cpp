/*
 * Flattens the scene trees into one sorted list, and finds the sorting order and clip that apply
 * to a single object. The list is built top down, handing each order to the children, while the
 * single-object queries climb the parent links and read the fields live. Both ways must pick the
 * same override, so a change to that rule belongs in OwnOrder and EffectiveSortingOrder alike.
 */
#include "engine/scene/draw_order.h"

#include <algorithm>

#include "engine/scene/interfaces.h"
#include "engine/scene/scene_changes.h"

namespace engine {
namespace {
int OwnOrder(const SceneObject* o, int inherited) {
  for (auto& c : o->components())
    if (auto* s = dynamic_cast<SortingOverride*>(c.get()))
      if (s->enabled() && s->overrideSorting) return s->sortingOrder;
  return inherited;
}
void Walk(SceneObject* o, int inherited, std::vector<DrawOrderEntry>& out) {
  // Returning here drops the whole subtree, not just this object.
  if (!o->activeInHierarchy() || o->IsDestroying()) return;
  int order = OwnOrder(o, inherited);
  // The size before the push is the entry's position, and it runs on across roots and scenes.
  out.push_back({o, order, static_cast<int>(out.size())});
  for (auto& ch : o->children()) Walk(ch.get(), order, out);
}
}  // namespace

void CollectDrawOrder(std::vector<DrawOrderEntry>& out) {
  // Walked again only when the structure counter has moved: the walk and its type checks
  // over every object were most of a still frame.
  static std::vector<DrawOrderEntry> order;
  static unsigned collectedAt = 0;
  // Forces the first walk even if the counter still equals collectedAt's initial 0.
  static bool collected = false;
  Scene* scenes[] = {SceneManager::ActiveScene(), SceneManager::PersistentScene()};
  if (!collected || collectedAt != SceneChanges::Structure()) {
    order.clear();
    for (Scene* s : scenes)
      for (auto& r : s->roots()) Walk(r.get(), 0, order);
    // Stability keeps depth-first order among equals, so a parent stays before a child of the same
    // order.
    std::stable_sort(order.begin(), order.end(),
                     [](const DrawOrderEntry& a, const DrawOrderEntry& b) { return a.sortingOrder < b.sortingOrder; });
    collectedAt = SceneChanges::Structure();
    collected = true;
  }
  out.assign(order.begin(), order.end());
}

int EffectiveSortingOrder(const SceneObject* o) {
  for (const SceneObject* p = o; p; p = p->parent())
    for (auto& c : p->components())
      if (auto* s = dynamic_cast<SortingOverride*>(c.get()))
        if (s->enabled() && s->overrideSorting) return s->sortingOrder;
  return 0;
}

bool EffectiveClip(const SceneObject* o, Rect& clip) {
  bool any = false;
  for (const SceneObject* p = o; p; p = p->parent())
    for (auto& c : p->components())
      if (auto* k = dynamic_cast<Clipper*>(c.get()); k && c->enabled() && k->ClipActive()) {
        Rect r = k->ClipRect();
        if (!any) {
          clip = r;
          any = true;
        } else {
          float x0 = std::max(clip.x, r.x), y0 = std::max(clip.y, r.y);
          float x1 = std::min(clip.xMax(), r.xMax()), y1 = std::min(clip.yMax(), r.yMax());
          // Clips spanning x 0 to 10 and 20 to 30 give x0 = 20 and x1 = 10; the width becomes 0,
          // not -10.
          clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
      }
  return any;
}

}  // namespace engine
