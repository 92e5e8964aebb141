#pragma once
// Automatic layout. Layout groups place and size the rect children of their object; a
// content size fitter sizes its own object from what its layout group needs (a scroll
// view's content grows with its items); layout elements state or override what a child
// needs. Sizes are asked through LayoutSource, which layout groups and layout elements
// implement and which any component may implement (a text reporting its preferred size).
//
// A pass (Layout::Rebuild) runs per axis, horizontal first: bottom-up every group computes
// its min / preferred / flexible size from its children, then top-down every fitter sizes
// its object and every group places its children. The vertical pass comes second, so a
// group's height may depend on widths just set. Inactive children and children whose
// layout element ignores layout are left alone.
//
// When it runs: after the routines and before LateUpdate and drawing, over the live scenes
// (Layout::RebuildAll, installed as a post-routines frame hook by the platform at
// start-up), in every frame where the hierarchy or a transform has changed since the last
// pass (see engine/scene/scene_changes.h); a still screen costs no pass. Values are only
// written when they change, so a still layout leaves its transforms still. Code that
// changes a layout setting in place (a group's spacing, an element's preferred size)
// calls Layout::MarkDirty; code that needs the result at once (a scroll snap measuring its
// pages) calls Layout::Rebuild on the subtree.
#include "engine/core/math.h"
#include "engine/scene/fields.h"

namespace engine {

class SceneObject;
class RectTransform;

// Implemented by components that tell layout groups how big their object wants to be.
// A negative value means "no opinion"; among the enabled sources of an object the highest
// priority with an opinion wins (ties: the largest value).
class LayoutSource {
 public:
  virtual ~LayoutSource() = default;
  virtual float LayoutMinSize(int axis) const = 0;
  virtual float LayoutPreferredSize(int axis) const = 0;
  virtual float LayoutFlexibleSize(int axis) const = 0;
  virtual int LayoutPriority() const { return 0; }
};

namespace LayoutUtility {
float GetMinSize(const RectTransform* rect, int axis);
// Never below the min size.
float GetPreferredSize(const RectTransform* rect, int axis);
float GetFlexibleSize(const RectTransform* rect, int axis);
}  // namespace LayoutUtility

namespace Layout {
// Lays out the subtree of `root` (active objects only).
void Rebuild(SceneObject* root);
// Lays out the active and persistent scenes, when something has changed since the last
// pass that changed nothing (or MarkDirty was called).
void RebuildAll();
// The next RebuildAll runs whatever the change counters say.
void MarkDirty();
}  // namespace Layout

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
SCRIVLET_ENUM(TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
              {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
              {"LowerRight", 8})

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
  template <class V>
  void Fields(V& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
};

}  // namespace engine
