#pragma once
// Components and their lifecycle. A component is created on an object and gets, in this
// order: Awake (once, when its object is first active), OnEnable (each time it becomes
// active and enabled), Start (once, before its first Update), Update / LateUpdate (every
// frame while active and enabled), OnDisable (each time it stops being active and
// enabled), OnDestroy (once, if it was awoken). Callbacks of a component on an object that
// starts inactive wait until the object is first activated.
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/routine/scheduler.h"

namespace engine {

class SceneObject;
class Transform;
struct ComponentType;

class Component : public Object {
 public:
  ~Component() override;

  SceneObject* gameObject() const { return owner_; }
  Transform* transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // Destroy() has been called on this component or its object (it is skipped from now on).
  bool IsDestroying() const;

  // The registered type, or null for an unregistered component class.
  const ComponentType* Type() const;

  template <class V>
  void Fields(V&) {}

  // Typed lookups on the owning object (forwarding helpers).
  template <class T>
  T* GetComponent() const;

  // Routines and timed calls owned by this component. They stop when its object is
  // deactivated or destroyed (timed calls only on destruction). A routine can't start on
  // an inactive object: it would never run.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  void Invoke(std::string name, std::function<void()> fn, float delay);
  void InvokeRepeating(std::string name, std::function<void()> fn, float delay, float rate);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // Lifecycle callbacks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend struct Lifecycle;
  friend struct SceneAccess;

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroying_ = false;
};

}  // namespace engine
