/*
 * Builds, links and destroys the object hierarchy. An object is owned by a unique_ptr in one list,
 * its parent's children or its scene's roots, and reparenting, reordering and destroying work by
 * moving or dropping that pointer. Lifecycle runs the component callbacks, which may destroy the
 * object at hand, so Create and DestroyImmediate hold a Ref across them. Structural changes also
 * bump the SceneChanges counter that cached passes compare.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>

#include "engine/scene/lifecycle.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_changes.h"

namespace engine {

namespace detail {
// Filled by Destroy here and emptied by SceneManager::RunEndOfFrame.
std::vector<Ref<SceneObject>>& PendingObjectDestroys();
std::vector<Ref<Component>>& PendingComponentDestroys();
}  // namespace detail

// The transform becomes the first component. transform_ and rect_ are plain pointers to it and
// stay valid because both ways of destroying a component refuse a transform.
SceneObject::SceneObject(std::string n, bool rect) : name(std::move(n)) {
  std::unique_ptr<Transform> t;
  if (rect) {
    auto r = std::make_unique<RectTransform>();
    rect_ = r.get();
    t = std::move(r);
  } else {
    t = std::make_unique<Transform>();
  }
  transform_ = t.get();
  t->owner_ = this;
  t->awoken_ = true;  // transforms have no callbacks to run
  components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
  // Children and components go with their owner; their ids are released by their own
  // destructors.
  children_.clear();
  components_.clear();
}

// With a parent given, `scene` is ignored and the parent's scene is used. The result is null if
// activation destroyed the object.
SceneObject* SceneObject::Create(std::string n, SceneObject* parent, bool rect, Scene* scene) {
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(n), rect));
  SceneObject* raw = owned.get();
  SceneChanges::MarkStructure();
  if (parent) {
    raw->scene_ = parent->scene_;
    raw->parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    Scene* s = scene ? scene : SceneManager::ActiveScene();
    raw->scene_ = s;
    s->roots_.push_back(std::move(owned));
  }
  Ref<SceneObject> ref(raw);
  Lifecycle::Activate(raw);
  return ref.Get();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  SceneChanges::MarkStructure();
  if (active) Lifecycle::Activate(this);
  else Lifecycle::Deactivate(this);
}

// The component is linked to its owner before any callback runs. On an inactive object it is only
// stored.
void SceneObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  SceneChanges::MarkStructure();
  if (activeInHierarchy_) Lifecycle::EnableComponent(raw);
}

Component* SceneObject::AddComponent(const ComponentType& type) {
  auto c = type.create();
  Component* raw = c.get();
  Attach(std::move(c));
  return raw;
}

void SceneObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->SetSceneRecursive(s);
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  // A null newParent goes on even for an object that is already a root, which moves it to the end
  // of its scene's root list.
  if (newParent == parent_ && newParent) return;
  if (newParent && (newParent == this || newParent->IsChildOf(this))) {
    Log::Error("can't parent " + name + " under its own descendant " + newParent->name);
    return;
  }
  // The world pose is read while the old parent chain still applies; after the move it would come
  // out relative to the new one.
  Vec3 pos = transform_->position();
  Quat rot = transform_->rotation();
  Vec3 scale = transform_->lossyScale();

  // Take this object out of its current list.
  std::vector<std::unique_ptr<SceneObject>>& from = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
  if (it == from.end()) return;
  // Ownership is taken out first, since erasing a slot that still held the pointer would free this
  // object.
  std::unique_ptr<SceneObject> self = std::move(*it);
  from.erase(it);

  Scene* targetScene = newParent ? newParent->scene_ : scene_;
  parent_ = newParent;
  SceneChanges::MarkStructure();
  if (newParent) newParent->children_.push_back(std::move(self));
  else targetScene->roots_.push_back(std::move(self));
  if (targetScene != scene_) SetSceneRecursive(targetScene);

  if (worldPositionStays) {
    transform_->SetRotation(rot);
    // Local scale is world scale divided by the parent's: 6 under a parent of 2 becomes 3. For a
    // parent scale of 0 the world value is used unchanged, which avoids dividing by zero.
    Vec3 parentScale = newParent ? newParent->transform_->lossyScale() : Vec3(1);
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    transform_->SetLocalScale(
        {safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y), safeDiv(scale.z, parentScale.z)});
    transform_->SetPosition(pos);
  } else {
    transform_->Invalidate();
  }

  // Activation is settled last, so callbacks see the new parent, scene and placement.
  bool shouldBe = Lifecycle::ShouldBeActive(this);
  if (shouldBe && !activeInHierarchy_) Lifecycle::Activate(this);
  else if (!shouldBe && activeInHierarchy_) Lifecycle::Deactivate(this);
}

int SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

// `index` is the position after the move. In A B C D, moving A to 2 first leaves B C D, then
// inserts at 2, giving B C A D. Values out of range are clamped, so -1 means first.
void SceneObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int current = siblingIndex();
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == current) return;
  auto owned = std::move(list[static_cast<size_t>(current)]);
  list.erase(list.begin() + current);
  list.insert(list.begin() + index, std::move(owned));
  SceneChanges::MarkStructure();
  transform_->Invalidate();  // draw order changed
}

// Resolves one path part per turn; of several children with the same name the first that isn't
// being destroyed is taken. For "../Door" the first turn reaches the parent and the second its
// child Door. An empty path gives this object, while a missing child, or ".." on a root, gives
// null.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    if (part == "..") next = at->parent_;
    else if (part == "." || part.empty()) next = at;
    else
      for (auto& c : at->children_)
        if (!c->destroying_ && c->name == part) {
          next = c.get();
          break;
        }
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

// Only sets flags; the memory stays until the sweep. Marking the subtree makes a later Destroy of
// a descendant return early instead of queueing it as well.
void SceneObject::MarkDestroying() {
  SceneChanges::MarkStructure();
  destroying_ = true;
  for (auto& c : components_) c->destroying_ = true;
  for (auto& ch : children_) ch->MarkDestroying();
}

void SceneObject::Destroy(SceneObject* o) {
  if (!o || o->destroying_) return;
  if (!SceneManager::InFrame()) {
    DestroyImmediate(o);
    return;
  }
  o->MarkDestroying();
  detail::PendingObjectDestroys().push_back(Ref<SceneObject>(o));
}

void SceneObject::Destroy(Component* c) {
  if (!c || c->destroying_) return;
  if (c == c->gameObject()->transform_) {
    Log::Error("a transform can't be destroyed apart from its object " + c->name());
    return;
  }
  if (!SceneManager::InFrame()) {
    DestroyImmediate(c);
    return;
  }
  c->destroying_ = true;
  SceneChanges::MarkStructure();
  detail::PendingComponentDestroys().push_back(Ref<Component>(c));
}

void SceneObject::DestroyImmediate(SceneObject* o) {
  if (!o) return;
  SceneChanges::MarkStructure();
  Ref<SceneObject> ref(o);
  Lifecycle::RunDestroyCallbacks(o);
  o = ref.Get();  // a callback may already have destroyed it
  if (!o) return;
  auto& list = o->parent_ ? o->parent_->children_ : o->scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [o](auto& p) { return p.get() == o; });
  if (it != list.end()) {
    // The slot is erased before the object is freed, so its destructors run with the list already
    // consistent.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    // `owned` is freed here, with its children and components.
  }
}

void SceneObject::DestroyImmediate(Component* c) {
  if (!c) return;
  SceneObject* o = c->gameObject();
  if (c == o->transform_) {
    Log::Error("a transform can't be destroyed apart from its object " + o->name);
    return;
  }
  SceneChanges::MarkStructure();
  Ref<Component> ref(c);
  Lifecycle::RunDestroyCallbacks(c);
  // If the callback destroyed the owner, the component went with it and the Ref is empty, so past
  // this check `o` is still valid.
  if (!ref) return;
  auto& list = o->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

}  // namespace engine
