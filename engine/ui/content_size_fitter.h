#pragma once
// Sizes its own rect to the min or preferred size its layout sources (normally the layout
// group on the same object) report, along each axis it is asked to fit. The rect grows
// from its pivot.
#include "engine/scene/component.h"
#include "engine/ui/layout.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };
SCRIVLET_ENUM(FitMode, {"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2})

class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  template <class V>
  void Fields(V& v) {
    v("horizontalFit", horizontalFit);
    v("verticalFit", verticalFit);
  }

  void SetLayout(int axis);
};

}  // namespace engine
