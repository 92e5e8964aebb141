/*
 * Connects a component to its owning object, to the lifecycle code and to the main scheduler.
 * Routines and timed calls are filed there under this component's own id(), so stopping or
 * cancelling them here leaves those of other components on the same object alone. The accessors
 * and state checks cope with a null owner_.
 */
#include "engine/scene/component.h"

#include "engine/core/log.h"

#include "engine/scene/lifecycle.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/scene_object.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Component::name() const {
  // Static because the method returns a reference, which must outlive the call when there is no
  // owner.
  static const std::string none;
  return owner_ ? owner_->name : none;
}

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  // Stored even when the object is inactive; the return below then skips the lifecycle call and
  // only the flag changes.
  enabled_ = e;
  SceneChanges::MarkStructure();
  if (!owner_ || !owner_->activeInHierarchy()) return;
  if (e) Lifecycle::EnableComponent(this);
  else Lifecycle::DisableComponent(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroying_ && owner_ && owner_->activeInHierarchy();
}

bool Component::IsDestroying() const { return destroying_ || (owner_ && owner_->IsDestroying()); }

RoutineHandle Component::StartRoutine(Routine routine) {
  // enabled_ is not tested, so a disabled component on an active object can still start routines.
  if (!owner_ || !owner_->activeInHierarchy() || destroying_) {
    Log::Warning("a routine can't start on " + name() + ": the object is inactive");
    return {};
  }
  return Scheduler::Main().Start(id(), std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) { Scheduler::Main().Stop(handle); }
void Component::StopAllRoutines() { Scheduler::Main().StopAll(id()); }
// Unlike StartRoutine, this needs no active object.
void Component::Invoke(std::string n, std::function<void()> fn, float delay) {
  Scheduler::Main().Invoke(id(), std::move(n), std::move(fn), delay);
}
void Component::InvokeRepeating(std::string n, std::function<void()> fn, float delay, float rate) {
  Scheduler::Main().InvokeRepeating(id(), std::move(n), std::move(fn), delay, rate);
}
void Component::CancelInvoke(const std::string& n) { Scheduler::Main().CancelInvoke(id(), n); }
void Component::CancelInvoke() { Scheduler::Main().CancelInvoke(id()); }
bool Component::IsInvoking(const std::string& n) const { return Scheduler::Main().IsInvoking(id(), n); }

const ComponentType* Component::Type() const { return ComponentRegistry::Of(*this); }

}  // namespace engine
