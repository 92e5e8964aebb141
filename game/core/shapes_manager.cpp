/*
 * Keeps a process-wide table of catalogues by object name and loads each one's saved progress. On
 * waking, a catalogue claims its name, numbers its entries, reads their locks and stars from
 * DataManager and adds up the stars. GetCurrentShapesManager and GetCurrentShape then look up the
 * name and index chosen elsewhere, and give null when there is no match.
 */
#include "game/core/shapes_manager.h"

#include <cmath>

#include "engine/scene/scene.h"
#include "game/core/catalogue_item.h"
#include "game/core/data_manager.h"

namespace scrivlet {

using namespace engine;

std::map<std::string, Ref<ShapesManager>>& ShapesManager::shapesManagers() {
  static std::map<std::string, Ref<ShapesManager>> managers;
  return managers;
}

void ShapesManager::Awake() {
  auto& all = shapesManagers();
  auto it = all.find(gameObject()->name);
  if (it != all.end() && it->second && it->second.Get() != this) {
    // The first catalogue of a name wins.
    SceneObject::Destroy(gameObject());
    return;
  }
  all[gameObject()->name] = Ref<ShapesManager>(this);
  // A duplicate returns before this, so its OnDestroy leaves the table alone.
  registered_ = true;
  // Must come before the numbering: an ID is both the list position and the key of the stored
  // progress. With entries A, empty, C, the item C gets ID 1.
  RemoveEmptyShapes();
  for (size_t i = 0; i < shapes.size(); ++i) {
    Shape& s = shapes[i];
    s.ID = static_cast<int>(i);
    s.isLocked = DataManager::IsShapeLocked(s.ID, shapePrefix);
    s.starsNumber = DataManager::GetShapeStars(s.ID, shapePrefix);
    // The first item stays open whatever the store says; Shape::Reset keeps the same rule.
    if (s.ID == 0) s.isLocked = false;
    if (SceneObject* t = s.templateObject.Get())
      if (auto* item = t->GetComponent<CatalogueItem>()) item->ID = s.ID;
  }
  collectedStars = CalculateCollectedStars();
  if (!gameObject()->parent()) SceneManager::DontDestroyOnLoad(gameObject());
}

void ShapesManager::OnDestroy() {
  if (!registered_) return;
  auto& all = shapesManagers();
  auto it = all.find(gameObject()->name);
  if (it != all.end() && it->second.Get() == this) all.erase(it);
}

void ShapesManager::SetUpTracingMode() {
  tracingMode = DataManager::GetTracingModeValue() != 0 ? TracingMode::LINE : TracingMode::FILL;
}

void ShapesManager::RemoveEmptyShapes() {
  std::erase_if(shapes, [](const Shape& s) { return !s.templateObject; });
}

int ShapesManager::CalculateCollectedStars() const {
  int sum = 0;
  for (auto& s : shapes) {
    int v = static_cast<int>(s.starsNumber);
    if (v >= 1 && v <= 3) sum += v;
  }
  return sum;
}

int ShapesManager::GetStarsRate() const {
  if (shapes.empty()) return 0;
  // Stars earned over stars possible, scaled back to 3: 17 stars in 10 items give 17 / 30 * 3 =
  // 1.7, so 1.
  float rate = static_cast<float>(collectedStars) / (static_cast<float>(shapes.size()) * 3.0f) * 3.0f;
  return static_cast<int>(std::floor(rate));
}

ShapesManager::Shape* ShapesManager::GetCurrentShape() {
  int id = Shape::selectedShapeID;
  if (id < 0 || id >= static_cast<int>(shapes.size())) return nullptr;
  return &shapes[static_cast<size_t>(id)];
}

ShapesManager* ShapesManager::GetCurrentShapesManager() {
  auto& all = shapesManagers();
  auto it = all.find(shapesManagerReference);
  return it == all.end() ? nullptr : it->second.Get();
}

}  // namespace scrivlet
