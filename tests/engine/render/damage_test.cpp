// Which screen areas count as changed between two frames' drawn items, and how the
// damaged rectangles are kept few and apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/damage.h"

using namespace engine;

namespace {

int a, b, c;  // owners: only their addresses matter

bool Covers(const DamageRegion& d, const PixelRect& r) {
  // Every pixel of r lies in some damaged rectangle (checked on a coarse grid of corners).
  for (int y : {r.y, r.y + r.h - 1})
    for (int x : {r.x, r.x + r.w - 1}) {
      bool in = false;
      for (const PixelRect& q : d.rects()) in = in || (x >= q.x && x < q.x + q.w && y >= q.y && y < q.y + q.h);
      if (!in) return false;
    }
  return true;
}

struct DiffCase {
  std::string what;
  std::vector<DrawnItem> before, after;
  std::vector<PixelRect> damaged;  // must be covered
  bool none = false;               // no damage at all
};

TEST(DrawnItemDiff, DamagesExactlyWhatChanged) {
  const PixelRect ra{0, 0, 10, 10}, rb{100, 0, 10, 10}, rc{0, 100, 10, 10}, moved{5, 0, 10, 10};
  const std::vector<DiffCase> cases = {
      {"the same frame", {{&a, 0, 1, ra}, {&b, 0, 2, rb}}, {{&a, 0, 1, ra}, {&b, 0, 2, rb}}, {}, true},
      {"content changed in place", {{&a, 0, 1, ra}, {&b, 0, 2, rb}}, {{&a, 0, 9, ra}, {&b, 0, 2, rb}}, {ra}},
      {"moved: old and new place", {{&a, 0, 1, ra}}, {{&a, 0, 1, moved}}, {ra, moved}},
      {"appeared", {{&a, 0, 1, ra}}, {{&a, 0, 1, ra}, {&c, 0, 3, rc}}, {rc}},
      {"disappeared", {{&a, 0, 1, ra}, {&c, 0, 3, rc}}, {{&a, 0, 1, ra}}, {rc}},
      {"a second mesh of one object", {{&a, 0, 1, ra}}, {{&a, 0, 1, ra}, {&a, 1, 4, rc}}, {rc}},
      {"drawn in another order", {{&a, 0, 1, ra}, {&b, 0, 2, rb}, {&c, 0, 3, rc}},
       {{&c, 0, 3, rc}, {&a, 0, 1, ra}, {&b, 0, 2, rb}}, {}},
  };
  for (const DiffCase& k : cases) {
    SCOPED_TRACE(k.what);
    DamageRegion d;
    DiffDrawnItems(k.before, k.after, d);
    EXPECT_EQ(d.empty(), k.none);
    for (const PixelRect& r : k.damaged) EXPECT_TRUE(Covers(d, r));
    if (k.what == "content changed in place") {
      EXPECT_FALSE(Covers(d, rb)) << "an unchanged item is damaged";
    }
  }
  // Reordering damages the item that jumped ahead, whichever way the matching goes.
  DamageRegion d;
  DiffDrawnItems({{&a, 0, 1, ra}, {&b, 0, 2, rb}}, {{&b, 0, 2, rb}, {&a, 0, 1, ra}}, d);
  EXPECT_TRUE(Covers(d, ra) || Covers(d, rb));
}

TEST(DamageRegion, MergesNeighboursKeepsDistantApartAndStaysFew) {
  DamageRegion d;
  d.Add({0, 0, 0, 10});  // empty: ignored
  EXPECT_TRUE(d.empty());
  d.Add({0, 0, 10, 10});
  d.Add({5, 5, 10, 10});  // overlapping: one rectangle
  ASSERT_EQ(d.rects().size(), 1u);
  EXPECT_EQ(d.rects()[0], (PixelRect{0, 0, 15, 15}));
  d.Add({1000, 500, 10, 10});  // far away: its own
  EXPECT_EQ(d.rects().size(), 2u);
  for (int i = 0; i < 40; ++i) d.Add({i * 300 % 1900, i * 170 % 1000, 4, 4});
  EXPECT_LE(d.rects().size(), static_cast<size_t>(DamageRegion::kMaxRects));
  long sum = 0;
  for (size_t i = 0; i < d.rects().size(); ++i)
    for (size_t j = i + 1; j < d.rects().size(); ++j) EXPECT_FALSE(Overlaps(d.rects()[i], d.rects()[j]));
  for (const PixelRect& r : d.rects()) sum += static_cast<long>(r.w) * r.h;
  EXPECT_EQ(d.Area(), sum);
  EXPECT_TRUE(Covers(d, {1000, 500, 10, 10}));
}

}  // namespace
