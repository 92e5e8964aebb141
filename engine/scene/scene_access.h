#pragma once
// The loader, templates and copying build hierarchies detached from any scene and attach
// them when they are complete; this is their one door into the private parts of scene
// objects, components and scenes.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

struct SceneAccess {
  static std::unique_ptr<SceneObject> NewObject(std::string name, bool rect) {
    return std::unique_ptr<SceneObject>(new SceneObject(std::move(name), rect));
  }
  static void SetActiveSelf(SceneObject* o, bool a) { o->activeSelf_ = a; }
  static void AddChild(SceneObject* parent, std::unique_ptr<SceneObject> child) {
    child->parent_ = parent;
    parent->children_.push_back(std::move(child));
  }
  static Component* AddDetached(SceneObject* o, std::unique_ptr<Component> c) {
    c->owner_ = o;
    Component* raw = c.get();
    o->components_.push_back(std::move(c));
    return raw;
  }
  static void SetEnabled(Component* c, bool e) { c->enabled_ = e; }
  static bool Enabled(const Component* c) { return c->enabled_; }
  static void AddRoot(Scene* s, std::unique_ptr<SceneObject> o) {
    o->SetSceneRecursive(s);
    s->roots_.push_back(std::move(o));
  }
  static void SetScene(SceneObject* o, Scene* s) { o->SetSceneRecursive(s); }
  static std::vector<std::unique_ptr<SceneObject>>& Roots(Scene* s) { return s->roots_; }
};

}  // namespace engine
