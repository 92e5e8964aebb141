#pragma once
// A panel group: one alpha for everything under it, and switches for whether its subtree
// reacts to the pointer (interactable) and whether it catches the pointer at all
// (blocksRaycasts). Groups nest: alphas multiply and a false switch anywhere up the chain
// wins, up to and including a group that ignores its parents.
#include <vector>

#include "engine/routine/scheduler.h"
#include "engine/render/drawable.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace engine {

class SceneObject;

// A panel group: its alpha multiplies the drawn alpha of everything under it (the renderer
// reads it through AlphaGroup), and it can stop pointer events and interaction.
class CanvasGroup : public Component, public AlphaGroup {
 public:
  float GroupAlpha() const override { return alpha; }
  bool IgnoreParentGroups() const override { return ignoreParentGroups; }
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  template <class V>
  void Fields(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }

  // The product of the alphas of the enabled groups on `o` and its ancestors (what the
  // renderer multiplies a graphic's colour alpha by).
  static float EffectiveAlpha(const SceneObject* o);
  // False when an enabled group on `o` or an ancestor lets raycasts through.
  static bool AllowsRaycasts(const SceneObject* o);
  // False when an enabled group on `o` or an ancestor is not interactable.
  static bool AllowsInteraction(const SceneObject* o);

  // The enabled groups on `o` and its ancestors, nearest first, each with how many objects
  // up it sits: what a widget keeps so that it need not walk its ancestors every frame
  // (valid until the structure counter of engine/scene/scene_changes.h moves).
  struct Above {
    const CanvasGroup* group;
    int level;
  };
  static void CollectAbove(const SceneObject* o, std::vector<Above>& out);
  // AllowsInteraction over a list CollectAbove made (a group ignoring its parents is read
  // as it is now).
  static bool AllowsInteraction(const std::vector<Above>& above);

  // Handlers for authored events.
  void SetAlpha(float a) { alpha = a; }
  void SetInteractable(bool b) { interactable = b; }
  void SetBlocksRaycasts(bool b) { blocksRaycasts = b; }

  void OnDestroy() override;

 private:
  friend RoutineHandle FadeCanvasGroup(CanvasGroup*, float, float, bool);
  RoutineHandle fade_;
};

// The out-quad ease: fast at first, slowing into the end. t in [0, 1].
inline float EaseOutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

// Tweens the group's alpha from its current value to `target` over `duration` seconds with
// the out-quad ease; a new fade of the same group replaces the running one. The first step
// comes in the next frame's routine phase. Unscaled (real frame) time by default, so scene
// fades run while the game is paused; the tween runs even while the group's object is
// inactive (it is not one of the object's routines) and ends when the group is destroyed.
// A duration <= 0 sets the alpha at once. Returns the tween's routine on the main scheduler.
RoutineHandle FadeCanvasGroup(CanvasGroup* group, float target, float duration,
                              bool unscaledTime = true);

}  // namespace engine
