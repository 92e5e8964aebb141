/*
 * Runs component callbacks as objects become active, become inactive or are destroyed. Two flags
 * on each component, awoken_ and enableCalled_, keep the callbacks paired: OnDisable runs only
 * after OnEnable was called, and OnDestroy only after Awake. A flag is changed before its callback
 * runs, so a callback that leads back here does not trigger itself again.
 */
#include "engine/scene/lifecycle.h"

#include <vector>

#include "engine/routine/scheduler.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_changes.h"

namespace engine {


namespace {
// Ids, not pointers: a callback may destroy (immediately) what comes after it.
std::vector<ObjectId> ComponentIds(const SceneObject* o) {
  std::vector<ObjectId> ids;
  ids.reserve(o->components().size());
  for (auto& c : o->components()) ids.push_back(c->id());
  return ids;
}
std::vector<ObjectId> ChildIds(const SceneObject* o) {
  std::vector<ObjectId> ids;
  ids.reserve(o->children().size());
  for (auto& c : o->children()) ids.push_back(c->id());
  return ids;
}
Component* LookupComponent(ObjectId id) { return dynamic_cast<Component*>(ObjectTable::Lookup(id)); }
SceneObject* LookupObject(ObjectId id) { return dynamic_cast<SceneObject*>(ObjectTable::Lookup(id)); }
}  // namespace

bool Lifecycle::ShouldBeActive(const SceneObject* o) {
  if (!o->activeSelf_ || !o->scene_ || !o->scene_->isLive()) return false;
  // A child relies on its parent's computed state, so a parent has to be marked active before its
  // children are tried.
  return o->parent_ ? o->parent_->activeInHierarchy_ : true;
}

void Lifecycle::Activate(SceneObject* o) {
  if (o->activeInHierarchy_ || !ShouldBeActive(o)) return;
  // A callback may destroy this very object (a duplicate manager removing itself): check
  // its handle after each one.
  Ref<SceneObject> self(o);
  o->activeInHierarchy_ = true;
  SceneChanges::MarkStructure();
  for (ObjectId id : ComponentIds(o)) {
    Component* c = LookupComponent(id);
    if (!self) return;
    if (!c || c->destroying_ || !o->activeInHierarchy_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
      if (!self) return;
      // Awake may have destroyed the component, so the old pointer can't be used until the id is
      // looked up again.
      c = LookupComponent(id);
      if (!c) continue;
    }
    // Everything is tested afresh because Awake may have disabled the component or deactivated the
    // object.
    if (c->enabled_ && !c->enableCalled_ && o->activeInHierarchy_ && !c->destroying_) {
      c->enableCalled_ = true;
      c->OnEnable();
      if (!self) return;
    }
  }
  if (!o->activeInHierarchy_) return;
  for (ObjectId id : ChildIds(o)) {
    SceneObject* child = LookupObject(id);
    // The parent test skips a child that a callback has moved elsewhere since the ids were taken.
    if (child && child->parent_ == o) Activate(child);
    if (!self) return;
  }
}

void Lifecycle::Deactivate(SceneObject* o) {
  if (!o->activeInHierarchy_) return;
  Ref<SceneObject> self(o);
  o->activeInHierarchy_ = false;
  SceneChanges::MarkStructure();
  for (ObjectId id : ComponentIds(o)) {
    Component* c = LookupComponent(id);
    if (!c) continue;
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
      if (!self) return;
    }
    // Runs for components that were never enabled too, and goes by id because OnDisable may have
    // destroyed `c`.
    Scheduler::Main().StopAll(id);
  }
  for (ObjectId id : ChildIds(o)) {
    SceneObject* child = LookupObject(id);
    if (child && child->parent_ == o) Deactivate(child);
    if (!self) return;
  }
}

void Lifecycle::EnableComponent(Component* c) {
  // The first call runs Awake whatever the enabled flag or the owner's state; only OnEnable needs
  // both.
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  if (c->enabled_ && !c->enableCalled_ && c->owner_->activeInHierarchy_) {
    c->enableCalled_ = true;
    c->OnEnable();
  }
}

void Lifecycle::DisableComponent(Component* c) {
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
}

void Lifecycle::RunDestroyCallbacks(Component* c) {
  // Set before any callback, so that Activate passes over this component if a callback reaches it.
  c->destroying_ = true;
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  Scheduler::Main().StopAll(c->id());
  // Deactivate makes no such call: it stops routines but does not cancel invokes.
  Scheduler::Main().CancelInvoke(c->id());
  if (c->awoken_) {
    c->awoken_ = false;
    c->OnDestroy();
  }
}

void Lifecycle::RunDestroyCallbacks(SceneObject* o) {
  o->destroying_ = true;
  for (ObjectId id : ChildIds(o))
    if (SceneObject* child = LookupObject(id)) RunDestroyCallbacks(child);
  for (ObjectId id : ComponentIds(o))
    if (Component* c = LookupComponent(id)) RunDestroyCallbacks(c);
  // Cleared last, so the callbacks above still see the object's earlier state. Nothing is freed
  // here.
  o->activeInHierarchy_ = false;
}

}  // namespace engine
