#pragma once
// Lays its children out in a grid of equal cells, filling rows (startAxis Horizontal) or
// columns from the start corner. The column count follows the constraint: fixed columns,
// fixed rows, or as many as fit the width (Flexible).
#include "engine/ui/layout_group.h"

namespace engine {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
SCRIVLET_ENUM(GridCorner, {"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3})
enum class GridAxis { Horizontal, Vertical };
SCRIVLET_ENUM(GridAxis, {"Horizontal", 0}, {"Vertical", 1})
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
SCRIVLET_ENUM(GridConstraint, {"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2})

class GridLayoutGroup : public LayoutGroup {
 public:
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  template <class V>
  void Fields(V& v) {
    LayoutGroup::Fields(v);
    v("startCorner", startCorner);
    v("startAxis", startAxis);
    v("cellSize", cellSize);
    v("spacing", spacing);
    v("constraint", constraint);
    v("constraintCount", constraintCount);
  }

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;
};

}  // namespace engine
