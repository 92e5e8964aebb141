#pragma once
// The base of the layout groups: padding, child alignment, the children it lays out, and
// the sizes it reports to its own parent. Children are placed from the top-left corner of
// the padded rect (their anchors become that corner); their sizes are kept unless the
// group controls them.
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/layout.h"

namespace engine {

class LayoutGroup : public Component, public LayoutSource {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  template <class V>
  void Fields(V& v) {
    v("padding", padding);
    v("childAlignment", childAlignment);
  }

  float LayoutMinSize(int axis) const override { return totalMin_[axis]; }
  float LayoutPreferredSize(int axis) const override { return totalPreferred_[axis]; }
  float LayoutFlexibleSize(int axis) const override { return totalFlexible_[axis]; }

  // The two halves of a layout pass (see layout.h); called by Layout::Rebuild.
  void GatherChildren();
  virtual void CalculateLayoutInput(int axis) = 0;
  virtual void SetLayout(int axis) = 0;
  void EndPass() { children_.clear(); }

  // The rect children laid out in the current pass (valid during a pass only).
  const std::vector<RectTransform*>& rectChildren() const { return children_; }

 protected:
  RectTransform* rect() const;
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
  float TotalPreferred(int axis) const { return totalPreferred_[axis]; }
  float TotalMin(int axis) const { return totalMin_[axis]; }
  float TotalFlexible(int axis) const { return totalFlexible_[axis]; }
  // Places a child along one axis at `pos` from the padded start (keeping its size, or
  // giving it `size`).
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);

  std::vector<RectTransform*> children_;

 private:
  Vec2 totalMin_{0, 0}, totalPreferred_{0, 0}, totalFlexible_{0, 0};
};

// A row or a column.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = false;
  bool childControlHeight = false;

  template <class V>
  void Fields(V& v) {
    LayoutGroup::Fields(v);
    v("spacing", spacing);
    v("childForceExpandWidth", childForceExpandWidth);
    v("childForceExpandHeight", childForceExpandHeight);
    v("childControlWidth", childControlWidth);
    v("childControlHeight", childControlHeight);
  }

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  void ChildSizes(RectTransform* child, int axis, bool control, bool forceExpand, float& min,
                  float& preferred, float& flexible) const;
  bool vertical_;
};

}  // namespace engine
