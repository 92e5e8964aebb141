// Scene files: the objects of a file built, their fields loaded, then attached to the
// scene and activated together.
#include "engine/scene/loader.h"

#include "engine/scene/lifecycle.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/scene_access.h"

namespace engine {

bool LoadSceneJson(Scene& scene, const Json& json, const std::string& fileLabel) {
  ObjectBuilder load(fileLabel);
  // JSON handed in directly may not have gone through ParseJsonText, so the depth is checked here
  // too.
  if (!CheckJsonDepth(json, load.ctx)) return false;
  const Json* objects = &json;
  if (json.is_object()) {
    if (!json.contains("objects")) {
      load.ctx.Fail("{\"objects\": [...]}", json);
      return false;
    }
    objects = &json["objects"];
  }
  if (!objects->is_array()) {
    load.ctx.Fail("a list of objects", *objects);
    return false;
  }
  std::vector<std::unique_ptr<SceneObject>> built;
  for (const Json& oj : *objects)
    if (auto o = load.Build(oj)) {
      // Paths are searched from these roots, so all must be listed before LoadAllFields for a
      // reference to a later object to resolve.
      load.roots.push_back(o.get());
      built.push_back(std::move(o));
    }
  load.LoadAllFields();
  // Objects are attached and activated one by one in file order: the first one's Awake runs before
  // the second joins the scene, though its fields are already loaded.
  for (auto& o : built) {
    SceneObject* raw = o.get();
    SceneAccess::AddRoot(&scene, std::move(o));
    raw->transform()->SetLocalPosition(raw->transform()->localPosition());  // refresh caches
    Lifecycle::Activate(raw);
  }
  // False does not mean nothing was loaded: the objects that could be built are in the scene by
  // now.
  return load.ctx.errors == 0;
}

bool LoadSceneFile(Scene& scene, const std::string& file) {
  Json j;
  if (!ReadJsonFile(file, j)) return false;
  return LoadSceneJson(scene, j, file);
}

}  // namespace engine
