#pragma once
// Keeps at most one of its toggles on — exactly one unless allowSwitchOff. Toggles join
// the group named in their `group` field while they are enabled; the rule is enforced at
// the group's start and in the frame after toggles join it.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  template <class V>
  void Fields(V& v) {
    v("allowSwitchOff", allowSwitchOff);
  }

  // A toggle of the group was switched on: every other one goes off (notifying).
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  void SetAllTogglesOff(bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  // The registered toggles, in registration order.
  std::vector<Toggle*> toggles() const;
  // Switches toggles so the rule holds: the first one on stays on; with none on and
  // switching off not allowed, the first toggle goes on.
  void EnsureValidState();

  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);

  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  std::vector<Ref<Toggle>> toggles_;
  bool joined_ = false;
};

}  // namespace engine
