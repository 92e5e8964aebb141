/*
 * Compares two lists of drawn items and gathers the screen areas that differ into a few
 * rectangles. DiffDrawnItems pairs items by owner and ordinal and passes the bounds of those that
 * are new, gone, changed or reordered to DamageRegion::Add. Add merges as it goes, so that the
 * stored rectangles do not overlap or exceed kMaxRects once it returns.
 */
#include "engine/render/damage.h"

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {

long AreaOf(const PixelRect& r) { return static_cast<long>(std::max(r.w, 0)) * std::max(r.h, 0); }
bool Empty(const PixelRect& r) { return r.w <= 0 || r.h <= 0; }

// Worth drawing as one: they overlap, or the union wastes little beyond the two.
bool ShouldMerge(const PixelRect& a, const PixelRect& b) {
  if (Overlaps(a, b)) return true;
  long both = AreaOf(a) + AreaOf(b);
  // Two 100x100 squares side by side with a gap of 50 have a union of 25000 pixels against a limit
  // of 34096, so they merge; with a gap of 200 it is 40000 and they stay apart. The constant lets
  // small rectangles merge across gaps that are wide for their size.
  return AreaOf(Union(a, b)) <= both + both / 2 + 64 * 64;
}

struct ItemKey {
  const void* owner;
  int ordinal;
  bool operator==(const ItemKey&) const = default;
};
struct ItemKeyHash {
  size_t operator()(const ItemKey& k) const {
    return std::hash<const void*>()(k.owner) * 31u + static_cast<size_t>(k.ordinal);
  }
};

}  // namespace

bool Overlaps(const PixelRect& a, const PixelRect& b) {
  // Edges that only touch do not count as overlap.
  return !Empty(a) && !Empty(b) && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect IntersectRects(const PixelRect& a, const PixelRect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void DamageRegion::Add(const PixelRect& r) {
  if (Empty(r)) return;
  PixelRect grown = r;
  // Absorb every rectangle worth merging; the grown one may reach further ones.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects_.size(); ++i) {
      if (ShouldMerge(grown, rects_[i])) {
        grown = Union(grown, rects_[i]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        // Start again from the front: erasing shifted the indices, and rectangles already passed
        // may now be in reach.
        break;
      }
    }
  }
  rects_.push_back(grown);
  while (rects_.size() > static_cast<size_t>(kMaxRects)) {
    size_t bi = 0, bj = 1;
    // The stored rectangles do not overlap here, so no cost is negative and -1 can mean none yet.
    long best = -1;
    for (size_t i = 0; i < rects_.size(); ++i)
      for (size_t j = i + 1; j < rects_.size(); ++j) {
        long cost = AreaOf(Union(rects_[i], rects_[j])) - AreaOf(rects_[i]) - AreaOf(rects_[j]);
        if (best < 0 || cost < best) best = cost, bi = i, bj = j;
      }
    PixelRect u = Union(rects_[bi], rects_[bj]);
    // bj is above bi, so erasing it first keeps bi valid.
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bj));
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bi));
    Add(u);  // the union may now overlap others
  }
}

long DamageRegion::Area() const {
  long a = 0;
  for (const PixelRect& r : rects_) a += AreaOf(r);
  return a;
}

void DiffDrawnItems(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& after, DamageRegion& damage) {
  std::unordered_map<ItemKey, size_t, ItemKeyHash> index;
  index.reserve(before.size());
  for (size_t i = 0; i < before.size(); ++i) index.emplace(ItemKey{before[i].owner, before[i].ordinal}, i);
  std::vector<bool> matched(before.size(), false);
  // Items kept in the same relative order draw the same wherever others change; one that
  // now comes before an item it used to follow may cover it differently, so it is damage.
  size_t lastKept = 0;
  bool anyKept = false;
  for (const DrawnItem& item : after) {
    auto it = index.find(ItemKey{item.owner, item.ordinal});
    // A key that repeats within `after` finds its partner already matched and counts as new.
    if (it == index.end() || matched[it->second]) {
      damage.Add(item.bounds);
      continue;
    }
    size_t i = it->second;
    matched[i] = true;
    const DrawnItem& old = before[i];
    bool same = old.hash == item.hash && old.bounds == item.bounds;
    bool inOrder = !anyKept || i > lastKept;
    // Before A B C, after B A C: B is kept at 1, A at 0 falls behind it and becomes damage, and C
    // at 2 is kept.
    if (same && inOrder) {
      lastKept = i;
      anyKept = true;
      continue;
    }
    damage.Add(old.bounds);
    damage.Add(item.bounds);
  }
  for (size_t i = 0; i < before.size(); ++i)
    if (!matched[i]) damage.Add(before[i].bounds);
}

}  // namespace engine
