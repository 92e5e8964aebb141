// Layout groups, layout elements and content size fitters: where children land.
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/slider.h"
#include "engine/ui/vertical_layout_group.h"
#include "ui_test_support.h"

using namespace uitest;

namespace {

// Compares each side with a small tolerance, as positions come out of float arithmetic. The text
// names the case, because many cases run through the same lines.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

// Start values for one child. A preferred width of -1 means that no LayoutElement is added, so the
// group has only the child's own size to go by.
struct ChildSpec {
  Vec2 size;
  Vec2 pivot{0.5f, 0.5f};
  Vec2 preferred{-1, -1};  // layout element; -1: none
};

class Layouts : public UiTest {};

// Padding of 5 leaves 390 x 90 inside the group. For the centred row, 50 + 10 + 80 = 140, so it
// starts at 5 + (390 - 140) / 2 = 130. With control and expansion, the spare 250 is split evenly,
// giving widths of 175 and 205. With expansion alone, each child gets a slot of 50 + 145 = 195 but
// keeps its width, so the second starts at 200.
TEST_F(Layouts, RowsAndColumns) {
  struct Case {
    const char* name;
    bool vertical;
    TextAnchor alignment;
    bool control, expand;
    float spacing;
    std::vector<ChildSpec> children;
    std::vector<Rect> expected;  // in the 400 x 100 group's space, lower-left origin
  };
  // Pivots vary between children on purpose: the expected rectangles are the same whatever the
  // pivot, so a group that placed pivots instead of edges would fail.
  std::vector<Case> cases = {
      {"row, upper left, sizes kept", false, TextAnchor::UpperLeft, false, false, 10,
       {{{50, 20}}, {{80, 30}, {1, 0}}},
       {{5, 75, 50, 20}, {65, 65, 80, 30}}},
      {"row, centred", false, TextAnchor::MiddleCenter, false, false, 10,
       {{{50, 20}, {0, 1}}, {{80, 30}}},
       {{130, 40, 50, 20}, {190, 35, 80, 30}}},
      {"row, lower right", false, TextAnchor::LowerRight, false, false, 10,
       {{{50, 20}}, {{80, 30}}},
       {{255, 5, 50, 20}, {315, 5, 80, 30}}},
      {"row, sizes controlled and expanded", false, TextAnchor::UpperLeft, true, true, 10,
       {{{1, 1}, {0.5f, 0.5f}, {50, 20}}, {{1, 1}, {0.5f, 0.5f}, {80, 30}}},
       {{5, 5, 175, 90}, {190, 5, 205, 90}}},
      {"row, sizes controlled, not expanded", false, TextAnchor::UpperLeft, true, false, 10,
       {{{1, 1}, {0.5f, 0.5f}, {50, 20}}, {{1, 1}, {0.5f, 0.5f}, {80, 30}}},
       {{5, 75, 50, 20}, {65, 65, 80, 30}}},
      {"row, kept sizes spread by expansion", false, TextAnchor::UpperLeft, false, true, 0,
       {{{50, 20}}, {{50, 20}}},
       {{5, 75, 50, 20}, {200, 75, 50, 20}}},
      {"column, upper left", true, TextAnchor::UpperLeft, false, false, 4,
       {{{50, 20}}, {{80, 30}, {0, 0}}},
       {{5, 75, 50, 20}, {5, 41, 80, 30}}},
      {"column, upper centre", true, TextAnchor::UpperCenter, false, false, 4,
       {{{50, 20}}, {{80, 30}}},
       {{175, 75, 50, 20}, {160, 41, 80, 30}}},
  };
  for (const Case& c : cases) {
    SceneObject* g = MakeBox("group", canvas, {0, 0, 400, 100});
    // The cast gives both branches one common type; pointers to two sibling classes can't be mixed
    // in a conditional expression.
    HorizontalOrVerticalLayoutGroup* group = c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(
                                                              g->AddComponent<VerticalLayoutGroup>())
                                                        : g->AddComponent<HorizontalLayoutGroup>();
    group->padding = {5, 5, 5, 5};
    group->spacing = c.spacing;
    group->childAlignment = c.alignment;
    group->childControlWidth = group->childControlHeight = c.control;
    group->childForceExpandWidth = group->childForceExpandHeight = c.expand;
    std::vector<SceneObject*> kids;
    for (const ChildSpec& s : c.children) {
      // Children start anchored to the middle and shifted by (7, 7), so a child that the group
      // failed to place would not match by chance.
      SceneObject* k = MakeRect("child", g, {0.5f, 0.5f}, {0.5f, 0.5f}, s.pivot, {7, 7}, s.size);
      if (s.preferred.x >= 0) {
        auto* e = k->AddComponent<LayoutElement>();
        e->preferredWidth = s.preferred.x;
        e->preferredHeight = s.preferred.y;
      }
      kids.push_back(k);
    }
    // Children that are inactive or ignore layout take no place.
    SceneObject* off = MakeRect("inactive", g, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {99, 99});
    off->SetActive(false);
    SceneObject* free = MakeRect("free", g, {0, 0}, {0, 0}, {0, 0}, {3, 4}, {99, 99});
    free->AddComponent<LayoutElement>()->ignoreLayout = true;
    Layout::Rebuild(canvas);
    for (size_t i = 0; i < kids.size(); ++i)
      ExpectRect(WorldRect(kids[i]), c.expected[i], std::string(c.name) + ", child " + std::to_string(i));
    // The ignored child must stay at (3, 4) with its own size, while the others close up as if it
    // were not there.
    ExpectRect(WorldRect(free), {3, 4, 99, 99}, std::string(c.name) + ", ignored child");
    // Each case gets a new group on an empty canvas, so settings from one can't leak into the
    // next.
    SceneObject::DestroyImmediate(g);
  }
}

// Rows are 55 apart and columns 110, being cell plus spacing. Three cells need 320 of the 400
// width and four would need 430, so the flexible grid wraps after three and cell 3 lands at y =
// 250 - 55 = 195.
TEST_F(Layouts, Grids) {
  struct Case {
    const char* name;
    GridConstraint constraint;
    int count;
    GridCorner corner;
    GridAxis axis;
    TextAnchor alignment;
    int children;
    std::vector<std::pair<int, Vec2>> expected;  // child index → lower-left corner
  };
  // A 400 x 300 grid of 100 x 50 cells with spacing (10, 5).
  std::vector<Case> cases = {
      {"flexible: three fit a row", GridConstraint::Flexible, 0, GridCorner::UpperLeft, GridAxis::Horizontal,
       TextAnchor::UpperLeft, 5, {{0, {0, 250}}, {2, {220, 250}}, {3, {0, 195}}, {4, {110, 195}}}},
      {"two columns from the upper right", GridConstraint::FixedColumnCount, 2, GridCorner::UpperRight,
       GridAxis::Horizontal, TextAnchor::UpperLeft, 5, {{0, {110, 250}}, {1, {0, 250}}, {4, {110, 140}}}},
      {"two rows filled by columns, centred", GridConstraint::FixedRowCount, 2, GridCorner::UpperLeft,
       GridAxis::Vertical, TextAnchor::MiddleCenter, 3, {{0, {95, 152.5f}}, {1, {95, 97.5f}}, {2, {205, 152.5f}}}},
      {"flexible from the lower left", GridConstraint::Flexible, 0, GridCorner::LowerLeft, GridAxis::Horizontal,
       TextAnchor::UpperLeft, 4, {{0, {0, 195}}, {2, {220, 195}}, {3, {0, 250}}}},
  };
  for (const Case& c : cases) {
    SceneObject* g = MakeBox("grid", canvas, {0, 0, 400, 300});
    auto* grid = g->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grid->constraint = c.constraint;
    grid->constraintCount = c.count;
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    grid->childAlignment = c.alignment;
    std::vector<SceneObject*> kids;
    // Cells start with stretching anchors and no size of their own, so the grid has to override
    // both to reach 100 x 50.
    for (int i = 0; i < c.children; ++i)
      kids.push_back(MakeRect("cell", g, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}));
    Layout::Rebuild(canvas);
    for (auto& [i, corner] : c.expected)
      ExpectRect(WorldRect(kids[size_t(i)]), {corner.x, corner.y, 100, 50}, std::string(c.name) + ", cell " + std::to_string(i));
    SceneObject::DestroyImmediate(g);
  }
}

TEST_F(Layouts, ContentSizeFitterGrowsTheContentWithItsItems) {
  // A scroll view's content: anchored to the top, grows downwards with its column.
  SceneObject* view = MakeBox("view", canvas, {100, 100, 300, 200});
  // The pivot and both anchors are on the top edge, so added height goes downwards and the top
  // stays at y = 300.
  SceneObject* content = MakeRect("content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  auto* column = content->AddComponent<VerticalLayoutGroup>();
  column->padding = {0, 0, 5, 5};
  column->spacing = 10;
  column->childControlWidth = true;
  column->childControlHeight = false;
  column->childForceExpandHeight = false;
  content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  for (int i = 0; i < 3; ++i) MakeRect("item", content, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 40});
  Layout::Rebuild(canvas);
  // Three items of 40, two gaps of 10 and padding of 5 + 5 make 150. The width of 300 comes from
  // the view through the anchors.
  ExpectRect(WorldRect(content), {100, 300 - 150, 300, 150}, "content of three");
  // Counting down from the top: padding 5, the item's own 40, then two steps of 40 + 10. The
  // controlled width turns the authored 10 into 300.
  ExpectRect(WorldRect(content->child(2)), {100, 300 - 5 - 40 - 50 - 50, 300, 40}, "third item");

  // No explicit rebuild follows, so the new item itself must make the frame's pass run. The height
  // becomes 4 * 40 + 3 * 10 + 10 = 200.
  MakeRect("item", content, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 40});
  Frame();  // the per-frame pass picks up the new item
  ExpectRect(WorldRect(content), {100, 300 - 200, 300, 200}, "content of four");
}

TEST_F(Layouts, NestedGroupsAndPriorities) {
  // A row of two columns; each column reports its preferred size to the row.
  SceneObject* row = MakeBox("row", canvas, {0, 0, 500, 200});
  auto* h = row->AddComponent<HorizontalLayoutGroup>();
  h->childControlWidth = h->childControlHeight = true;
  h->childForceExpandWidth = false;
  h->childForceExpandHeight = true;
  SceneObject* cols[2];
  for (int i = 0; i < 2; ++i) {
    cols[i] = MakeRect("col", row, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {1, 1});
    auto* v = cols[i]->AddComponent<VerticalLayoutGroup>();
    v->childControlWidth = v->childControlHeight = false;
    v->childForceExpandWidth = v->childForceExpandHeight = false;
    // The first column gets one leaf 60 wide, the second gets two leaves 100 wide, so the columns
    // report different sizes on both axes.
    for (int k = 0; k <= i; ++k) MakeRect("leaf", cols[i], {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {60.0f + 40 * i, 30});
  }
  // A layout element outranks the group on the same object, but only where it has a value.
  auto* e = cols[1]->AddComponent<LayoutElement>();
  // Only the width is set. It replaces the group's 100, while the preferred height still comes
  // from the group as 2 * 30 = 60, which the last check asks for as axis 1.
  e->preferredWidth = 150;
  Layout::Rebuild(canvas);
  // The row does not expand widths, so the columns sit side by side at 60 and 150 and the rest of
  // the 500 stays empty. Heights are expanded, so both fill 200.
  ExpectRect(WorldRect(cols[0]), {0, 0, 60, 200}, "first column");
  ExpectRect(WorldRect(cols[1]), {60, 0, 150, 200}, "second column");
  ExpectRect(WorldRect(cols[1]->child(1)), {60, 200 - 60, 100, 30}, "second column's second leaf");
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(cols[1]->rectTransform(), 1), 60);
}

TEST_F(Layouts, AStillLayoutLeavesTransformsStill) {
  SceneObject* g = MakeBox("grid", canvas, {0, 0, 400, 300});
  g->AddComponent<GridLayoutGroup>();
  SceneObject* cell = MakeRect("cell", g, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Layout::Rebuild(canvas);
  // The version shows whether the transform was written to. A pass that gives the same result must
  // not touch it, whether started directly or by the frame.
  unsigned before = cell->transform()->version();
  Layout::Rebuild(canvas);
  Frame();
  EXPECT_EQ(cell->transform()->version(), before);
}

// The frame's pass runs only after a change: each kind of change must still reach it.
TEST_F(Layouts, TheFramePassFollowsEveryChangeAfterAStillFrame) {
  SceneObject* row = MakeBox("row", canvas, {0, 0, 400, 100});
  auto* group = row->AddComponent<HorizontalLayoutGroup>();
  group->childAlignment = TextAnchor::UpperLeft;
  group->childForceExpandWidth = group->childForceExpandHeight = false;
  SceneObject* a = MakeRect("a", row, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {50, 20});
  // Sits between the other two, so showing it pushes b along and its effect can be read from b
  // alone.
  SceneObject* hidden = MakeRect("hidden", row, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {30, 20});
  hidden->SetActive(false);
  SceneObject* b = MakeRect("b", row, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {80, 20});
  // The left edge of b serves as the probe: it moves whenever anything before it in the row
  // changes.
  auto bx = [&] { return WorldRect(b).x; };
  Frame();
  EXPECT_NEAR(bx(), 50, 1e-3);
  unsigned still = b->transform()->version();
  Frame();
  EXPECT_EQ(b->transform()->version(), still) << "a still frame moves nothing";

  // The expected positions follow from what stands before b: 50 + 30 = 80 once the hidden child
  // shows, 70 + 30 = 100 after a grows, and 30 when a leaves the layout.
  hidden->SetActive(true);
  Frame();
  EXPECT_NEAR(bx(), 80, 1e-3) << "a child shown";
  a->rectTransform()->SetSizeDelta({70, 20});
  Frame();
  EXPECT_NEAR(bx(), 100, 1e-3) << "a child resized";
  a->AddComponent<LayoutElement>()->ignoreLayout = true;
  Frame();
  EXPECT_NEAR(bx(), 30, 1e-3) << "a child taken out of the layout";
  group->spacing = 10;
  // Spacing is a plain field, so assigning it is paired with an explicit mark. The gap then puts b
  // at 30 + 10 = 40.
  Layout::MarkDirty();
  Frame();
  EXPECT_NEAR(bx(), 40, 1e-3) << "a setting changed in place, then marked";
  // The group is disabled before the child is hidden, so nothing may close the gap and b stays at
  // 40. Once enabled again, b is the only child left in the row and moves to 0.
  group->SetEnabled(false);
  hidden->SetActive(false);
  Frame();
  EXPECT_NEAR(bx(), 40, 1e-3) << "a disabled group leaves its children alone";
  group->SetEnabled(true);
  Frame();
  EXPECT_NEAR(bx(), 0, 1e-3) << "enabled again";
}

// The fill spans from the starting end to the value, and the handle sits at the value. Reversed
// directions count from the far end: 0.25 from the right gives 1 - 0.25 = 0.75, and 0.6 from the
// top gives 0.4.
TEST_F(Layouts, SliderPartsFollowTheValueByAnchors) {
  struct Case {
    SliderDirection direction;
    float value;
    Vec2 fillMin, fillMax, handle;
  };
  std::vector<Case> cases = {
      {SliderDirection::LeftToRight, 0.25f, {0, 0}, {0.25f, 1}, {0.25f, 0}},
      {SliderDirection::RightToLeft, 0.25f, {0.75f, 0}, {1, 1}, {0.75f, 0}},
      {SliderDirection::BottomToTop, 0.6f, {0, 0}, {1, 0.6f}, {0, 0.6f}},
      {SliderDirection::TopToBottom, 0.6f, {0, 0.4f}, {1, 1}, {0, 0.4f}},
  };
  for (const Case& c : cases) {
    SceneObject* s = MakeBox("slider", canvas, {0, 0, 200, 200});
    SceneObject* fill = MakeRect("fill", s, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    SceneObject* handle = MakeRect("handle", s, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    auto* slider = s->AddComponent<Slider>();
    slider->fillRect = fill->rectTransform();
    slider->handleRect = handle->rectTransform();
    slider->direction = c.direction;
    // The parts and the direction are set first, because this call is what has to move the
    // anchors; no frame runs before the checks.
    slider->SetValue(c.value);
    std::string what = "direction " + std::to_string(int(c.direction));
    EXPECT_NEAR(fill->rectTransform()->anchorMin().x, c.fillMin.x, 1e-5) << what;
    EXPECT_NEAR(fill->rectTransform()->anchorMin().y, c.fillMin.y, 1e-5) << what;
    EXPECT_NEAR(fill->rectTransform()->anchorMax().x, c.fillMax.x, 1e-5) << what;
    EXPECT_NEAR(fill->rectTransform()->anchorMax().y, c.fillMax.y, 1e-5) << what;
    // 0 is x and 1 is y. The handle is checked only along the direction of travel; the other
    // number in the table is a filler.
    int axis = c.direction == SliderDirection::LeftToRight || c.direction == SliderDirection::RightToLeft ? 0 : 1;
    EXPECT_NEAR(handle->rectTransform()->anchorMin()[axis], c.handle[axis], 1e-5) << what;
    EXPECT_NEAR(handle->rectTransform()->anchorMax()[axis], c.handle[axis], 1e-5) << what;
    SceneObject::DestroyImmediate(s);
  }
}

TEST_F(Layouts, SafeAreaFollowsTheScreen) {
  // Starts small, centred and offset, so that size, anchors and position all have to change to
  // match.
  SceneObject* panel = MakeRect("panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {5, 5}, {10, 10});
  panel->AddComponent<SafeArea>();
  // Leaves a width of 1920 - 192 = 1728 and a height of 1080 - 54 = 1026. The origin is at the
  // bottom, so y = 0 with a reduced height puts the gap at the top.
  Screen::safeArea = {96, 0, 1920 - 2 * 96, 1080 - 54};  // a notch on each side, a bar at the top
  Frame();
  ExpectRect(WorldRect(panel), Screen::safeArea, "safe area");
}

}  // namespace
