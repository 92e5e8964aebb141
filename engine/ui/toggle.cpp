/*
 * Switches a toggle and keeps the other toggles of its group consistent with it. Both SetIsOn
 * variants go through Toggle::Set, which asks the group to turn the others off; the group does so
 * by calling back into their Set with false, and that path does not notify the group again, so the
 * exchange ends there. Membership is held on both sides, registered_ in the toggle and toggles_ in
 * the group, and SetGroup and OnDisable keep the two in step.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/scene/interfaces.h"
#include "engine/ui/toggle_group.h"

namespace engine {

// ---------------------------------------------------------------- Toggle

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  SetGroup(group.Get());
  ShowGraphic();
}

void Toggle::Start() {
  if (registered_ != group) SetGroup(group.Get());
}

void Toggle::Update() {
  Selectable::Update();
  // The group field can be written directly, so it is compared with registered_, the group
  // actually joined.
  if (registered_ != group) SetGroup(group.Get());
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = registered_.Get()) g->UnregisterToggle(this);
  // The group field is left set, so OnEnable joins the same group again.
  registered_.Reset();
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = registered_.Get(); old && old != g) old->UnregisterToggle(this);
  registered_.Reset();
  group = Ref<ToggleGroup>(g);
  // An inactive or disabled toggle only remembers the group; OnEnable calls this again to join.
  if (g && isActiveAndEnabled()) {
    registered_ = Ref<ToggleGroup>(g);
    g->RegisterToggle(this);
    if (isOn) g->NotifyToggleOn(this);
  }
}

void Toggle::Set(bool value, bool notify) {
  ToggleGroup* g = registered_.Get();
  bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
  // The last toggle on in a group that must keep one stays on.
  if (grouped && !value && isOn && !g->allowSwitchOff) {
    bool other = false;
    for (Toggle* t : g->toggles())
      if (t != this && t->isOn) other = true;
    if (!other) return;
  }
  if (isOn == value) return;
  // Stored before the group is told: where switching off is not allowed, another toggle may go off
  // only because it finds this one already on.
  isOn = value;
  ShowGraphic();
  if (grouped && value) g->NotifyToggleOn(this, notify);
  if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::ShowGraphic() {
  if (Tintable* t = AsTintable(graphic.Get())) t->SetTint(t->tint().WithAlpha(isOn ? 1.0f : 0.0f));
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn);
}

// ---------------------------------------------------------------- ToggleGroup

void ToggleGroup::RegisterToggle(Toggle* t) {
  Ref<Toggle> r(t);
  if (std::find(toggles_.begin(), toggles_.end(), r) == toggles_.end()) toggles_.push_back(r);
  joined_ = true;
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  Ref<Toggle> r(t);
  std::erase(toggles_, r);
}

// Builds a new list, so callbacks that register or unregister toggles do not change the one a
// caller is looping over.
std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (Toggle* t = r.Get(); t && !t->IsDestroying()) out.push_back(t);
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  for (Toggle* t : toggles())
    if (t != toggle && t->isOn) {
      if (sendCallback) t->SetIsOn(false);
      else t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool old = allowSwitchOff;
  // Lifted for the loop, since Set would otherwise refuse to switch off the last toggle that is
  // on.
  allowSwitchOff = true;
  for (Toggle* t : toggles()) {
    if (sendCallback) t->SetIsOn(false);
    else t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff = old;
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : toggles())
    if (t->isOn) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn) out.push_back(t);
  return out;
}

void ToggleGroup::EnsureValidState() {
  auto list = toggles();
  if (list.empty()) return;
  Toggle* first = nullptr;
  for (Toggle* t : list)
    if (t->isOn) {
      first = t;
      break;
    }
  if (first) {
    // With A off and both B and C on, B is first and C goes off.
    NotifyToggleOn(first);
  } else if (!allowSwitchOff) {
    list.front()->SetIsOn(true);
  }
}

void ToggleGroup::Start() { EnsureValidState(); }
void ToggleGroup::Update() {
  // Toggles that joined since the last frame (created or enabled with this group).
  if (joined_) EnsureValidState();
  joined_ = false;
}
void ToggleGroup::OnEnable() {
  if (isActiveAndEnabled() && !toggles_.empty()) EnsureValidState();
}

}  // namespace engine
