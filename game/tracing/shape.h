#pragma once
// One traceable item (a letter, digit or figure) as it exists in a scene: an ordered list
// of strokes, and whether all of them are done.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/core/catalogue_item.h"
#include "game/core/shapes_manager.h"

namespace scrivlet {

class TracingPath;

class Shape : public CatalogueItem {
 public:
  std::vector<engine::Ref<TracingPath>> tracingPaths;
  bool completed = false;
  bool enablePriorityOrder = true;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Transform> content;
  engine::Ref<engine::SceneObject> Path;

  template <class V>
  void Fields(V& v) {
    v("tracingPaths", tracingPaths);
    v("enablePriorityOrder", enablePriorityOrder);
    v("animator", animator);
    v("content", content);
    v("ID", ID);
  }

  void Awake() override;
  void Start() override;

  void ShowPathNumbers(int index);
  int GetCurrentPathIndex() const;
  bool IsCurrentPath(const TracingPath* tracingPath) const;
  int GetPathIndex(const TracingPath* tracingPath) const;
  // The text before the first "-" of the item's name (of the current word's, when one is
  // traced): a template named A-Uppercase gives A.
  std::string GetTitle() const;
  ShapesManager::Shape* GetShapeFromShapesManager() const;
};

}  // namespace scrivlet
