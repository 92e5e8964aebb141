#pragma once
// Internal: the callbacks that run when objects are activated, deactivated and destroyed.
#include "engine/scene/scene_object.h"

namespace engine {

struct Lifecycle {
  // `o` has just become active in the hierarchy: Awake / OnEnable down its subtree.
  static void Activate(SceneObject* o);
  // `o` has just stopped being active in the hierarchy: OnDisable down its subtree and
  // its routines stop.
  static void Deactivate(SceneObject* o);
  // Runs the disable and destroy callbacks of the subtree, children first.
  static void RunDestroyCallbacks(SceneObject* o);
  static void RunDestroyCallbacks(Component* c);
  static void EnableComponent(Component* c);
  static void DisableComponent(Component* c);
  static bool ShouldBeActive(const SceneObject* o);
};


}  // namespace engine
