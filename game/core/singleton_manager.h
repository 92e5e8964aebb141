#pragma once
// Creates the persistent managers (catalogues, audio, scene loader ...) from its templates
// the first time a scene holding it loads, and never twice: a manager whose object is
// already present and active is skipped. The managers make themselves persistent.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace scrivlet {

class ShapesManager;

class SingletonManager : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> values;

  template <class V>
  void Fields(V& v) {
    v("values", values);
  }

  void Awake() override { InitManagers(); }
  void InitManagers();
  // The catalogues on the templates themselves (not the live copies), in template order,
  // leaving out those whose name is in `excluded`.
  std::vector<ShapesManager*> GetShapesManagers(const std::vector<std::string>& excluded = {}) const;
};

}  // namespace scrivlet
