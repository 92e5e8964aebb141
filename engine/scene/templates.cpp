// Templates: prototype hierarchies kept in the template scene, loaded from
// assets/templates/<name>.json on first use or made from code.
#include <fstream>
#include <map>
#include <set>

#include "engine/core/paths.h"
#include "engine/scene/loader.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/scene_access.h"

namespace engine {

namespace {
std::map<std::string, Ref<SceneObject>>& TemplateCache() {
  static std::map<std::string, Ref<SceneObject>> cache;
  return cache;
}

// The templates whose files are being read: one that places a copy of itself (directly or
// through others) would otherwise be read again and again until the stack runs out.
std::set<std::string>& Loading() {
  static std::set<std::string> loading;
  return loading;
}
}  // namespace

namespace Templates {

SceneObject* FromJson(const std::string& name, const Json& json, const std::string& fileLabel) {
  ObjectBuilder load(fileLabel);
  if (!CheckJsonDepth(json, load.ctx)) return nullptr;
  std::unique_ptr<SceneObject> root = load.Build(json);
  if (!root) return nullptr;
  if (!json.contains("name")) root->name = name;
  SceneObject* raw = root.get();
  load.roots.push_back(raw);
  Scene* store = SceneManager::TemplateScene();
  auto& cache = TemplateCache();
  if (auto old = cache[name].Get()) SceneObject::DestroyImmediate(old);
  SceneAccess::AddRoot(store, std::move(root));
  cache[name] = Ref<SceneObject>(raw);  // before the fields: a template may name itself
  load.LoadAllFields();
  return raw;
}

SceneObject* Get(const std::string& name) {
  auto& cache = TemplateCache();
  if (auto it = cache.find(name); it != cache.end()) {
    if (SceneObject* o = it->second.Get()) return o;
  }
  std::string file = Paths::Asset("templates/" + name + ".json");
  if (Loading().count(name)) {
    Log::Error(file + ": the template " + name + " contains a copy of itself");
    return nullptr;
  }
  std::ifstream probe(file);
  if (!probe) {
    Log::Error("no template named " + name + " (" + file + ")");
    return nullptr;
  }
  Json j;
  if (!ReadJsonFile(file, j)) return nullptr;
  Loading().insert(name);
  SceneObject* t = FromJson(name, j, file);
  Loading().erase(name);
  return t;
}

SceneObject* Create(const std::string& name, bool rect) {
  auto& cache = TemplateCache();
  if (auto old = cache[name].Get()) SceneObject::DestroyImmediate(old);
  auto root = SceneAccess::NewObject(name, rect);
  SceneObject* raw = root.get();
  SceneAccess::AddRoot(SceneManager::TemplateScene(), std::move(root));
  cache[name] = Ref<SceneObject>(raw);
  return raw;
}

}  // namespace Templates

void ClearTemplateCache() { TemplateCache().clear(); }

}  // namespace engine
