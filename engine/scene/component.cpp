#include "engine/scene/component.h"

#include "engine/scene/lifecycle.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_object.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string none;
  return owner_ ? owner_->name : none;
}

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  if (!owner_ || !owner_->activeInHierarchy()) return;
  if (e) Lifecycle::EnableComponent(this);
  else Lifecycle::DisableComponent(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroying_ && owner_ && owner_->activeInHierarchy();
}

bool Component::IsDestroying() const { return destroying_ || (owner_ && owner_->IsDestroying()); }

const ComponentType* Component::Type() const { return ComponentRegistry::Of(*this); }

}  // namespace engine
