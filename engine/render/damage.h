#pragma once
// Damage: the screen rectangles whose drawn content changed since the last presented frame.
//
// Each frame the scene renderer records what it would draw as a list of drawn items (one
// per mesh a drawable hands over), each with an identity, a hash of everything that reaches
// the device (texture and its content version, clip, vertices, triangles) and its on-screen
// bounds. Comparing that list with the last presented frame's yields the damage: items that
// appeared, disappeared, changed, or moved in the draw order relative to the others (their
// old and new bounds). Comparing output rather than watching component fields means no
// change can slip past: whatever moves a vertex or swaps a texture shows up here.
#include <cstdint>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

struct DrawnItem {
  const void* owner = nullptr;  // the scene object that drew it
  int ordinal = 0;              // its place among that object's items this frame
  uint64_t hash = 0;
  PixelRect bounds;             // clipped to what can show; may be empty
};

// A few rectangles covering every damaged pixel. Nearby rectangles are merged so the
// redraw makes few passes; at most kMaxRects are kept (the closest pair merges first).
class DamageRegion {
 public:
  static constexpr int kMaxRects = 6;
  void Clear() { rects_.clear(); }
  // Empty rectangles are ignored.
  void Add(const PixelRect& r);
  bool empty() const { return rects_.empty(); }
  const std::vector<PixelRect>& rects() const { return rects_; }
  // Total pixels covered (the rectangles never overlap after Add).
  long Area() const;

 private:
  std::vector<PixelRect> rects_;
};

// Adds to `damage` what differs between two frames' items (each in draw order).
void DiffDrawnItems(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& after, DamageRegion& damage);

bool Overlaps(const PixelRect& a, const PixelRect& b);
PixelRect Union(const PixelRect& a, const PixelRect& b);
PixelRect IntersectRects(const PixelRect& a, const PixelRect& b);  // w or h 0 when apart

}  // namespace engine
