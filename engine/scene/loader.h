#pragma once
// Authored scenes and templates as JSON under assets/. An object is
//
//   { "name": "Button", "tag": "Untagged", "active": true, "layer": 0,
//     "transform": { "position": [x, y, z], "rotation": z or [x, y, z], "scale": [x, y, z] },
//     or "rect": { "anchorMin": [..], "anchorMax": [..], "pivot": [..], "anchoredPosition": [..],
//                  "sizeDelta": [..], "z": 0, "rotation": .., "scale": [..] },
//     "components": [ { "type": "Image", "enabled": true, "<field>": <value>, ... } ],
//     "children": [ <object>, ... ] }
//
// or { "template": "Name", ...the same keys, which override the copy's }. A scene file is
// { "objects": [ ... ] }; a template file is one object.
//
// References: an object is named by a path of names from the file's roots
// ("Canvas/Panel/Button"), or relative to the object being loaded ("." itself, "./Child",
// "../Sibling"), or { "template": "Name" } for a template's root. A component reference is
// the same path, optionally ending in ":TypeName" to pick the component; without it the
// first component of the field's type is taken. Errors name the file, the path inside it
// and what was expected; the broken value is skipped and loading goes on. Objects nest at
// most kMaxObjectDepth (64) deep, deeper children are left out; a document nested deeper
// than kMaxJsonDepth (256) levels is refused whole.
#include <string>

#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

namespace engine {

// Loads a scene file into `scene` and activates it.
bool LoadSceneFile(Scene& scene, const std::string& file);
// Loads objects from JSON text (tests and generated content); `fileLabel` names it in errors.
bool LoadSceneJson(Scene& scene, const Json& json, const std::string& fileLabel);

// Templates: prototype hierarchies kept outside the live scenes.
namespace Templates {
// The template of that name, loaded from assets/templates/<name>.json on first use (or
// registered from code); null (logged) when there is none.
SceneObject* Get(const std::string& name);
// Creates an empty template root to build from code (e.g. generated letters); replaces an
// existing template of that name.
SceneObject* Create(const std::string& name, bool rect = false);
// Loads a template from JSON text.
SceneObject* FromJson(const std::string& name, const Json& json, const std::string& fileLabel);
}  // namespace Templates
void ClearTemplateCache();

// Deep copy of `original` (a template or a live object): "(Clone)" is appended to the
// root's name, and every reference that pointed inside the original points to the
// matching object of the copy; references to anything else are kept. The copy is placed
// under `parent` (null: the root of the active scene) with the original's local placement,
// and its callbacks run at once if it is active.
SceneObject* Instantiate(const SceneObject* original, SceneObject* parent = nullptr,
                         bool worldPositionStays = false);
// As above, then placed at a world position and rotation.
SceneObject* Instantiate(const SceneObject* original, const Vec3& position, const Quat& rotation,
                         SceneObject* parent = nullptr);
// As above, but the copy is named `name` (no "(Clone)") before its callbacks run, for
// managers that register themselves by their object's name.
SceneObject* InstantiateAs(const SceneObject* original, const std::string& name, const Vec3& position,
                           const Quat& rotation, SceneObject* parent = nullptr);
// The component of the copy that matches `component` of the original.
template <class T>
T* InstantiateComponent(const T* component, SceneObject* parent = nullptr,
                        bool worldPositionStays = false);

// Dumps an object and its subtree (names, placement, configured fields) for tests.
Json DumpObject(const SceneObject* object);

namespace detail {
// Copies `original` into a detached hierarchy (no scene, no callbacks yet), filling `map`.
std::unique_ptr<SceneObject> CloneDetached(const SceneObject* original, CopyContext& map);
// Gives a detached hierarchy a place and runs its callbacks.
SceneObject* AdoptDetached(std::unique_ptr<SceneObject> root, SceneObject* parent, Scene* scene,
                           bool worldPositionStays);
size_t IndexOfComponent(const SceneObject* o, const Component* c);
}  // namespace detail

template <class T>
T* InstantiateComponent(const T* component, SceneObject* parent, bool worldPositionStays) {
  if (!component) return nullptr;
  CopyContext map;
  auto root = detail::CloneDetached(component->gameObject(), map);
  Ref<T> copy(dynamic_cast<T*>(map.Mapped(component->id())));
  detail::AdoptDetached(std::move(root), parent, nullptr, worldPositionStays);
  return copy.Get();
}

}  // namespace engine
