#pragma once
// A scene object: name, tag, active flag, one transform (always its first component),
// further components and children. It owns its components and its children; a Scene owns
// the roots.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;
struct ComponentType;

class SceneObject : public Object {
 public:
  // Creates an object at the root of `scene` (the active scene when null), or under
  // `parent` when given. With `rect` its transform is a RectTransform.
  static SceneObject* Create(std::string name, SceneObject* parent = nullptr, bool rect = false,
                             Scene* scene = nullptr);
  ~SceneObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  Transform* transform() const { return transform_; }
  // Null for a plain transform; known from creation (a transform never changes kind).
  RectTransform* rectTransform() const { return rect_; }
  Scene* scene() const { return scene_; }
  // Destroy() was called on this object or an ancestor; it is gone for lookups.
  bool IsDestroying() const { return destroying_; }

  // Hierarchy.
  SceneObject* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject* child(int i) const { return children_[static_cast<size_t>(i)].get(); }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  // Moves this object under `parent` (or to the root of its scene when null). With
  // `worldPositionStays` its world position, rotation and scale are kept.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  // A direct child by name, or a path of names separated by "/".
  SceneObject* Find(std::string_view path) const;
  bool IsChildOf(const SceneObject* ancestor) const;

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(const ComponentType& type);
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first, this object first. Inactive objects are skipped unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (!ch->destroying_)
        if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  // Deferred destruction: marks the object (and its subtree) at once, so lookups no longer
  // find it and it gets no further Update; its callbacks run and its memory is freed in the
  // end-of-frame sweep. A Ref to it keeps resolving until that sweep, then reads as none for
  // ever. DestroyImmediate does all of it at once, so a Ref reads as none on return.
  static void Destroy(SceneObject* object);
  static void Destroy(Component* component);
  static void DestroyImmediate(SceneObject* object);
  static void DestroyImmediate(Component* component);

 private:
  friend class Scene;
  friend class SceneManager;
  friend struct Lifecycle;
  friend class Transform;
  friend struct SceneAccess;

  SceneObject(std::string n, bool rect);
  void Attach(std::unique_ptr<Component> c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_)
      if (!ch->destroying_) ch->template CollectInChildren<T>(out, includeInactive);
  }
  void MarkDestroying();
  void SetSceneRecursive(Scene* s);

  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  Transform* transform_ = nullptr;
  RectTransform* rect_ = nullptr;
  Scene* scene_ = nullptr;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace engine
