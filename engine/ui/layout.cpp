// Layout groups, layout elements, content size fitters and the layout pass.
#include <climits>
#include <cmath>

#include "engine/scene/scene.h"
#include "engine/scene/scene_changes.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_util.h"

namespace engine {

// ---------------------------------------------------------------- sizes

namespace {
// Asks the enabled LayoutSource components of the object for one value. The highest priority wins,
// and equal priorities give the larger value. A negative value counts as unset and is skipped
// before best is raised, so it cannot hide an answer of lower priority: 50 at priority 0 with -1
// at priority 1 gives 50, while 30 at priority 1 gives 30. The fallback is returned when nothing
// answers.
template <class Get>
float LayoutProperty(const RectTransform* rect, Get get, float fallback) {
  if (!rect || !rect->gameObject()) return fallback;
  float value = fallback;
  int best = INT_MIN;
  for (auto& c : rect->gameObject()->components()) {
    auto* s = dynamic_cast<const LayoutSource*>(c.get());
    if (!s || !c->isActiveAndEnabled()) continue;
    int priority = s->LayoutPriority();
    if (priority < best) continue;
    float v = get(*s);
    if (v < 0) continue;
    if (priority > best) {
      value = v;
      best = priority;
    } else if (v > value) {
      value = v;
    }
  }
  return value;
}

bool IgnoresLayout(const SceneObject* o) {
  for (auto& c : o->components())
    if (auto* e = dynamic_cast<const LayoutElement*>(c.get()); e && e->isActiveAndEnabled() && e->ignoreLayout)
      return true;
  return false;
}

// Anchors at the parent's top-left corner, keeping the child's size.
void AnchorTopLeft(RectTransform* child) {
  if (ui_detail::Same(child->anchorMin(), {0, 1}) && ui_detail::Same(child->anchorMax(), {0, 1})) return;
  // Read before the anchors move, because the size of a stretched child depends on them. Once both
  // anchors coincide, sizeDelta is the size itself.
  Rect r = child->rect();
  child->SetAnchors({0, 1}, {0, 1});
  ui_detail::SetSizeDelta(child, {r.width, r.height});
}
}  // namespace

namespace LayoutUtility {
float GetMinSize(const RectTransform* rect, int axis) {
  return LayoutProperty(rect, [axis](const LayoutSource& s) { return s.LayoutMinSize(axis); }, 0.0f);
}
float GetPreferredSize(const RectTransform* rect, int axis) {
  // The preferred size is never reported below the minimum, even when different components supply
  // the two.
  return std::max(GetMinSize(rect, axis),
                  LayoutProperty(rect, [axis](const LayoutSource& s) { return s.LayoutPreferredSize(axis); }, 0.0f));
}
float GetFlexibleSize(const RectTransform* rect, int axis) {
  return LayoutProperty(rect, [axis](const LayoutSource& s) { return s.LayoutFlexibleSize(axis); }, 0.0f);
}
}  // namespace LayoutUtility

// ---------------------------------------------------------------- LayoutGroup

RectTransform* LayoutGroup::rect() const { return gameObject()->rectTransform(); }

// Rebuild runs this on every collected group before anything is measured, since measuring and
// placing walk only children_. Sibling order is kept and becomes the order of placement. Inactive,
// dying and layout-ignoring children are left out, so they take up no space and are not moved.
void LayoutGroup::GatherChildren() {
  children_.clear();
  SceneObject* o = gameObject();
  for (auto& ch : o->children()) {
    SceneObject* c = ch.get();
    if (c->IsDestroying() || !c->activeInHierarchy() || IgnoresLayout(c)) continue;
    if (RectTransform* r = c->rectTransform()) children_.push_back(r);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Returns the distance from the group's left or top edge to where the content starts. With width
// 200, padding 10 on both sides, content 100 and alignment 0.5, the surplus is 80 and the result
// 10 + 40 = 50. A negative surplus is shared out the same way, so centred content that is too
// large sticks out on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  Rect r = rect()->rect();
  float available = axis == 0 ? r.width : r.height;
  float surplus = available - required;
  return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

// Moves the child without resizing it. Anchoring comes first because only then does sizeDelta hold
// the child's own size.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
  AnchorTopLeft(child);
  SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  AnchorTopLeft(child);
  Vec2 sd = child->sizeDelta();
  sd[axis] = size;
  ui_detail::SetSizeDelta(child, sd);
  Vec2 ap = child->anchoredPosition();
  Vec2 pivot = child->pivot();
  // pos is measured from the left or top edge to the child's near edge, while anchoredPosition
  // locates the pivot with y pointing up, hence the negated vertical case. With pos 10, size 40
  // and a centred pivot, x becomes 30 and y becomes -30.
  ap[axis] = axis == 0 ? pos + size * pivot.x : -pos - size * (1.0f - pivot.y);
  ui_detail::SetAnchoredPosition(child, ap);
}

// ---------------------------------------------------------------- rows and columns

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool control,
                                                 bool forceExpand, float& min, float& preferred,
                                                 float& flexible) const {
  // A child whose size the group does not control asks for exactly its current size, so it neither
  // shrinks nor stretches.
  if (!control) {
    Rect r = child->rect();
    min = preferred = axis == 0 ? r.width : r.height;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Gives every child at least one share of the surplus. For an uncontrolled child this widens its
  // slot, not the child.
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

// Measures the group from its children. Along the line sizes add up; across it the largest child
// decides. The padding is included in both, so an empty group still needs its padding.
void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  bool across = vertical_ != (axis == 1);  // the axis the children are not lined up on
  for (RectTransform* child : children_) {
    float mn, pr, fl;
    ChildSizes(child, axis, control, expand, mn, pr, fl);
    if (across) {
      totalMin = std::max(mn + pad, totalMin);
      totalPreferred = std::max(pr + pad, totalPreferred);
      totalFlexible = std::max(fl, totalFlexible);
    } else {
      totalMin += mn + spacing;
      totalPreferred += pr + spacing;
      totalFlexible += fl;
    }
  }
  // The loop added a spacing after every child, but there is one gap fewer than children. Padding
  // 20, children of 50 and 70 and spacing 10 give 20 + 60 + 80 - 10 = 150.
  if (!across && !children_.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Places the children using the totals stored by CalculateLayoutInput for the same axis, which
// must therefore have run first. Across the line each child is placed independently; along it they
// share the group's size and pos moves on from one to the next.
void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  Rect r = rect()->rect();
  float size = axis == 0 ? r.width : r.height;
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignment = AlignmentOnAxis(axis);
  bool across = vertical_ != (axis == 1);
  if (across) {
    float inner = size - pad;
    for (RectTransform* child : children_) {
      float mn, pr, fl;
      ChildSizes(child, axis, control, expand, mn, pr, fl);
      float required = std::clamp(inner, mn, fl > 0 ? size : pr);
      float start = GetStartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        // The child keeps its size and is aligned inside its slot: a child of 80 in a slot of 200
        // with alignment 0.5 moves 60 from the slot's start.
        Rect cr = child->rect();
        float own = axis == 0 ? cr.width : cr.height;
        SetChildAlongAxis(child, axis, start + (required - own) * alignment);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding.left : padding.top;
  float flexMultiplier = 0;
  float surplus = size - TotalPreferred(axis);
  // Space beyond the preferred total either moves the whole block by the alignment, when no child
  // is flexible, or is divided by flexible share. A surplus of 100 with a flexible total of 2
  // gives 50 per share. The padding is subtracted because GetStartOffset adds it again.
  if (surplus > 0) {
    if (TotalFlexible(axis) == 0) pos = GetStartOffset(axis, TotalPreferred(axis) - pad);
    else flexMultiplier = surplus / TotalFlexible(axis);
  }
  float minMaxLerp = 0;
  // When the group is smaller than its preferred total, all children shrink by the same fraction
  // between minimum and preferred. Minimum 100, preferred 200 and size 150 give 0.5. The test
  // avoids dividing by zero when both totals are equal; each child's two sizes are then equal too,
  // so 0 serves as well.
  if (TotalMin(axis) != TotalPreferred(axis))
    minMaxLerp = Clamp01((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)));
  for (RectTransform* child : children_) {
    float mn, pr, fl;
    ChildSizes(child, axis, control, expand, mn, pr, fl);
    float childSize = LerpUnclamped(mn, pr, minMaxLerp) + fl * flexMultiplier;
    if (control) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      Rect cr = child->rect();
      float own = axis == 0 ? cr.width : cr.height;
      SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment);
    }
    pos += childSize + spacing;
  }
}

// ---------------------------------------------------------------- grid

void GridLayoutGroup::CalculateLayoutInput(int axis) {
  int count = static_cast<int>(children_.size());
  int n = std::max(1, constraintCount);
  if (axis == 0) {
    int minColumns, preferredColumns;
    if (constraint == GridConstraint::FixedColumnCount) {
      minColumns = preferredColumns = n;
    } else if (constraint == GridConstraint::FixedRowCount) {
      // Rounds up, so a partly filled column counts: 7 children in 3 rows need 3 columns.
      minColumns = preferredColumns = (count + n - 1) / n;
    } else {
      minColumns = 1;
      // Without a constraint the preferred shape is close to a square, so 7 children prefer 3
      // columns, while a single column is the minimum.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    SetLayoutInputForAxis(padding.horizontal() + (cellSize.x + spacing.x) * minColumns - spacing.x,
                          padding.horizontal() + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
  } else {
    int minRows;
    if (constraint == GridConstraint::FixedColumnCount) {
      minRows = (count + n - 1) / n;
    } else if (constraint == GridConstraint::FixedRowCount) {
      minRows = n;
    } else {
      // The width is final here because Rebuild finishes the horizontal axis first. One spacing is
      // added since a row has one gap fewer than cells: width 320 without padding, cells of 100
      // and spacing 10 give 330 / 110 = 3 per row. The small addition keeps rounding errors from
      // losing a column that fits exactly.
      float width = rect()->rect().width;
      int perRow = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                           (cellSize.x + spacing.x))));
      minRows = (count + perRow - 1) / perRow;
    }
    float space = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
  }
}

void GridLayoutGroup::SetLayout(int axis) {
  // Cells are sized in the horizontal pass and placed once both sizes are known.
  if (axis == 0) {
    for (RectTransform* child : children_) {
      AnchorTopLeft(child);
      ui_detail::SetSizeDelta(child, cellSize);
    }
    return;
  }
  int count = static_cast<int>(children_.size());
  // The clamps below use count as their upper bound and 1 as the lower, so an empty grid must not
  // reach them.
  if (count == 0) return;
  Rect r = rect()->rect();
  int n = std::max(1, constraintCount);
  int cellsX = 1, cellsY = 1;
  if (constraint == GridConstraint::FixedColumnCount) {
    cellsX = n;
    if (count > cellsX) cellsY = (count + cellsX - 1) / cellsX;
  } else if (constraint == GridConstraint::FixedRowCount) {
    cellsY = n;
    if (count > cellsY) cellsX = (count + cellsY - 1) / cellsY;
  } else {
    cellsX = cellSize.x + spacing.x <= 0
                 ? INT_MAX
                 : std::max(1, static_cast<int>(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) /
                                                           (cellSize.x + spacing.x))));
    cellsY = cellSize.y + spacing.y <= 0
                 ? INT_MAX
                 : std::max(1, static_cast<int>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) /
                                                           (cellSize.y + spacing.y))));
  }
  // The corner's number holds two flags: the remainder says right instead of left, the quotient
  // lower instead of upper.
  int cornerX = static_cast<int>(startCorner) % 2;
  int cornerY = static_cast<int>(startCorner) / 2;
  int perMain, actualX, actualY;
  if (startAxis == GridAxis::Horizontal) {
    perMain = cellsX;
    // Limits the block to the cells in use, so that alignment centres the children and not empty
    // columns. Two children in a row with space for five give actualX = 2.
    actualX = std::clamp(cellsX, 1, count);
    actualY = std::clamp(cellsY, 1, (count + perMain - 1) / perMain);
  } else {
    perMain = cellsY;
    actualY = std::clamp(cellsY, 1, count);
    actualX = std::clamp(cellsX, 1, (count + perMain - 1) / perMain);
  }
  Vec2 required(actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y);
  Vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int i = 0; i < count; ++i) {
    int x, y;
    if (startAxis == GridAxis::Horizontal) {
      // With three cells per row, child 4 lands in column 1 of row 1, counting from 0.
      x = i % perMain;
      y = i / perMain;
    } else {
      x = i / perMain;
      y = i % perMain;
    }
    // Mirrors the index when filling starts at the right or the bottom: in three columns the first
    // child goes to column 2.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(children_[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
    SetChildAlongAxis(children_[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
  }
}

// ---------------------------------------------------------------- fitter

void ContentSizeFitter::SetLayout(int axis) {
  // Resizes the object to its own measured needs. These include what a layout group on the same
  // object computed from its children, so measuring must come first.
  FitMode fit = axis == 0 ? horizontalFit : verticalFit;
  RectTransform* r = gameObject()->rectTransform();
  if (fit == FitMode::Unconstrained || !r) return;
  float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(r, axis) : LayoutUtility::GetPreferredSize(r, axis);
  ui_detail::SetSize(r, axis, size);
}

// ---------------------------------------------------------------- the pass

namespace {
// Lists the objects to lay out with each parent before its descendants; Rebuild walks the list
// backwards to get children first. An inactive or dying object ends the search in its subtree,
// whereas one without a RectTransform is only left out and its children are still visited.
void Collect(SceneObject* o, std::vector<SceneObject*>& out) {
  if (o->IsDestroying() || !o->activeInHierarchy()) return;
  if (o->rectTransform())
    for (auto& c : o->components())
    if ((dynamic_cast<LayoutGroup*>(c.get()) || dynamic_cast<ContentSizeFitter*>(c.get())) && c->isActiveAndEnabled()) {
        out.push_back(o);
        // One entry per object is enough, even with both a group and a fitter on it, since ForEach
        // visits all matching components.
        break;
      }
  for (auto& ch : o->children()) Collect(ch.get(), out);
}

template <class T>
void ForEach(SceneObject* o, auto&& fn) {
  for (auto& c : o->components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled()) fn(*t);
}
}  // namespace

// Lays out one subtree: gather, then measure and place horizontally, then measure and place
// vertically. The first axis is finished before the second is measured because a height may depend
// on the final width, as in an unconstrained grid.
void Layout::Rebuild(SceneObject* root) {
  if (!root) return;
  std::vector<SceneObject*> list;
  Collect(root, list);
  if (list.empty()) return;
  for (SceneObject* o : list) ForEach<LayoutGroup>(o, [](LayoutGroup& g) { g.GatherChildren(); });
  for (int axis = 0; axis < 2; ++axis) {
    // Children first: a group's needs depend on its children's.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      ForEach<LayoutGroup>(*it, [axis](LayoutGroup& g) { g.CalculateLayoutInput(axis); });
    // Parents first: a group places children in the size its parent just gave it.
    for (SceneObject* o : list) {
      if (!o->rectTransform()) continue;
      // The fitter runs before the group on the same object, so the group distributes its children
      // in the fitted size.
      ForEach<ContentSizeFitter>(o, [axis](ContentSizeFitter& f) { f.SetLayout(axis); });
      ForEach<LayoutGroup>(o, [axis](LayoutGroup& g) { g.SetLayout(axis); });
    }
  }
  for (SceneObject* o : list) ForEach<LayoutGroup>(o, [](LayoutGroup& g) { g.EndPass(); });
}

namespace {
// The counters as they stood after the last pass that changed nothing; a pass that moved
// something runs once more next frame, to see that it has settled.
SceneChanges::Stamp settled;
// Starts true so that the first RebuildAll runs whatever the counters say.
bool forced = true;
}  // namespace

void Layout::MarkDirty() { forced = true; }

void Layout::RebuildAll() {
  const SceneChanges::Stamp before = SceneChanges::Now();
  if (!forced && before == settled) return;
  // Cleared before the pass, so a MarkDirty made while it runs still forces a pass on the next
  // call.
  forced = false;
  for (Scene* s : {SceneManager::ActiveScene(), SceneManager::PersistentScene()}) {
    if (!s) continue;
    // Copied: a layout never changes the hierarchy, but be safe against a scene's root
    // list growing while we walk it.
    std::vector<SceneObject*> roots;
    for (auto& r : s->roots()) roots.push_back(r.get());
    for (SceneObject* r : roots) Rebuild(r);
  }
  // Equal counters mean the pass changed nothing and later calls can return early. Otherwise a
  // default stamp is stored instead of the new counters, which would wrongly mark an unverified
  // result as settled.
  settled = SceneChanges::Now() == before ? before : SceneChanges::Stamp{};
}

}  // namespace engine
