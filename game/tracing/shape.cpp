/*
 * Tracks the strokes of one traceable item and decides which may be traced now. The order of
 * tracingPaths is the order of tracing, and progress is read from each path's completed flag, so
 * no separate position is kept. Awake and Start only locate the item's parts and raise its strokes
 * in the draw order.
 */
#include "game/tracing/shape.h"

#include "engine/anim/animator.h"
#include "engine/scene/draw_order.h"
#include "game/tracing/compound_shape.h"
#include "game/tracing/curve.h"
#include "game/tracing/game_manager.h"
#include "game/tracing/tracing_path.h"

namespace scrivlet {

using namespace engine;

void Shape::Awake() {
  if (!content) {
    if (SceneObject* c = gameObject()->Find("Content")) content = Ref<Transform>(c->transform());
  }
  if (!animator) animator = Ref<Animator>(GetComponent<Animator>());
}

void Shape::Start() {
  SceneObject* paths = content ? content->gameObject()->Find("Paths") : nullptr;
  Path = Ref<SceneObject>(paths);
  if (paths && !paths->GetComponent<SortingOverride>()) {
    // Strokes, lines and numbers draw above the rest of the item.
    auto* s = paths->AddComponent<SortingOverride>();
    s->overrideSorting = true;
    s->sortingOrder = 1;
  }
}

// An index that matches no stroke, such as the -1 of GetCurrentPathIndex, hides all the numbers.
void Shape::ShowPathNumbers(int index) {
  for (int i = 0; i < static_cast<int>(tracingPaths.size()); ++i) {
    TracingPath* p = tracingPaths[static_cast<size_t>(i)].Get();
    if (!p) continue;
    SceneObject* curveObject = p->curve ? p->curve->gameObject() : nullptr;
    if (i == index) {
      p->SetNumbersStatus(true);
      if (curveObject) curveObject->SetActive(true);
    } else {
      p->SetNumbersStatus(false);
      // Without a fixed order, unfinished strokes keep their curves active so that any of them can
      // be started.
      if (curveObject && (enablePriorityOrder || p->completed)) curveObject->SetActive(false);
    }
  }
}

int Shape::GetCurrentPathIndex() const {
  for (int i = 0; i < static_cast<int>(tracingPaths.size()); ++i) {
    TracingPath* p = tracingPaths[static_cast<size_t>(i)].Get();
    if (p && !p->completed) return i;
  }
  return -1;
}

bool Shape::IsCurrentPath(const TracingPath* path) const {
  if (!enablePriorityOrder) return true;
  if (!path) return false;
  int index = GetPathIndex(path);
  if (index < 0) return true;  // not one of this item's strokes
  // If stroke 0 is done and 1 is not, stroke 1 passes and stroke 2 fails. Finished strokes with
  // nothing open before them pass too.
  for (int i = 0; i < index; ++i) {
    TracingPath* before = tracingPaths[static_cast<size_t>(i)].Get();
    if (before && !before->completed) return false;
  }
  return true;
}

int Shape::GetPathIndex(const TracingPath* path) const {
  if (!path) return -1;
  for (size_t i = 0; i < tracingPaths.size(); ++i)
    if (tracingPaths[i] && tracingPaths[i].Get() == path) return static_cast<int>(i);
  return -1;
}

std::string Shape::GetTitle() const {
  std::string name = gameObject()->name;
  if (GameManager::instance && GameManager::instance->compoundShape)
    name = GameManager::instance->compoundShape->gameObject()->name;
  // A name without a dash comes back whole, because find then gives npos.
  return name.substr(0, name.find('-'));
}

ShapesManager::Shape* Shape::GetShapeFromShapesManager() const {
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  if (!m || ID < 0 || ID >= static_cast<int>(m->shapes.size())) return nullptr;
  // Points into the catalogue's own vector, so it must not be kept across a change to the list.
  return &m->shapes[static_cast<size_t>(ID)];
}

}  // namespace scrivlet
