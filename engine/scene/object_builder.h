#pragma once
// Builds scene objects from authored JSON in two passes: first every object and component
// of a file (detached from any scene), then the components' fields, so that a reference
// may name an object that comes later in the file.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Objects nest at most this deep in one file (children of children ...). Building,
// copying, activating and destroying a hierarchy recurse once per level, so a deeper,
// necessarily broken, file is cut off here instead of overflowing the stack.
inline constexpr int kMaxObjectDepth = 64;

class ObjectBuilder {
 public:
  explicit ObjectBuilder(const std::string& file);
  // The resolvers in `ctx` point back at this builder.
  ObjectBuilder(const ObjectBuilder&) = delete;
  ObjectBuilder& operator=(const ObjectBuilder&) = delete;

  // Builds an object and its subtree, detached; null (logged) when `j` can't be one.
  // Children that can't be built are left out. Fields wait for LoadAllFields.
  std::unique_ptr<SceneObject> Build(const Json& j);
  // Loads the fields of every component built so far. `j` given to Build must still live.
  void LoadAllFields();

  LoadContext ctx;
  // The file's top-level objects, which absolute reference paths start from.
  std::vector<SceneObject*> roots;

 private:
  struct PendingFields {
    Component* component;
    const Json* json;
    std::vector<std::string> path;
  };

  std::unique_ptr<SceneObject> BuildAt(const Json& j, int depth);
  std::unique_ptr<SceneObject> CopyTemplate(const Json& j, const Json& name);
  void ApplyOverrides(const Json& overrides, SceneObject* o);
  void LoadPlacement(const Json& j, SceneObject* o);
  void LoadRect(const Json& t, SceneObject* o);
  void AddComponents(const Json& list, SceneObject* o);
  SceneObject* ResolveObject(const Json& j, LoadContext& c, std::string* typeOut);
  Component* ResolveComponent(const Json& j, const std::function<bool(const Component*)>& accepts,
                              LoadContext& c);

  std::vector<PendingFields> pending_;
};

}  // namespace engine
