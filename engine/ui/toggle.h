#pragma once
// A toggle: a click flips isOn (a toggle in a group that forbids switching off stays on).
// The check graphic (a Tintable) shows with alpha 1 when on and 0 when off. Setting the
// `group` field from code takes effect at the toggle's next Start or Update; SetGroup
// takes effect at once.
#include "engine/scene/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn = true;
  Ref<Component> graphic;  // Tintable shown when on
  Ref<ToggleGroup> group;
  EventT<bool> onValueChanged;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("isOn", isOn);
    v("graphic", graphic);
    v("group", group);
    v("onValueChanged", onValueChanged);
  }

  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  // Moves the toggle to another group (or none).
  void SetGroup(ToggleGroup* g);

  void OnPointerClick(PointerEventData& e) override;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void ShowGraphic();
  Ref<ToggleGroup> registered_;
};

}  // namespace engine
