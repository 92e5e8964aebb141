#include "game/core/singleton_manager.h"

#include <algorithm>

#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "game/core/shapes_manager.h"

namespace scrivlet {

using namespace engine;

void SingletonManager::InitManagers() {
  for (auto& t : values) {
    SceneObject* proto = t.Get();
    if (!proto) continue;
    if (SceneManager::Find(proto->name)) continue;
    // Named exactly like the template before its managers wake, so they register (and the
    // next search finds them) under that name.
    InstantiateAs(proto, proto->name, Vec3(0), Quat(1, 0, 0, 0));
  }
}

std::vector<ShapesManager*> SingletonManager::GetShapesManagers(const std::vector<std::string>& excluded) const {
  std::vector<ShapesManager*> out;
  for (auto& t : values) {
    SceneObject* proto = t.Get();
    if (!proto) continue;
    if (std::find(excluded.begin(), excluded.end(), proto->name) != excluded.end()) continue;
    if (auto* m = proto->GetComponent<ShapesManager>()) out.push_back(m);
  }
  return out;
}

}  // namespace scrivlet
