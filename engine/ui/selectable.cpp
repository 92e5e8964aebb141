/*
 * Derives a visual state from the pointer flags, the interactable flag and the canvas groups
 * above, and tints the target graphic to match. The pointer handlers, SetInteractable, OnEnable
 * and Update all end in RefreshState, which writes a tint only when the state or the base colour
 * has changed. base_ holds the graphic's own colour, and each state colour is multiplied onto it.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/interfaces.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

void Selectable::RefreshLookups() const {
  // The graphic and the groups are looked up again only after a structure change or a new target,
  // which keeps the per-frame refresh cheap.
  if (lookupStructure_ == SceneChanges::Structure() && lookupTarget_ == targetGraphic) return;
  lookupStructure_ = SceneChanges::Structure();
  lookupTarget_ = targetGraphic;
  graphic_ = AsTintable(targetGraphic.Get());
  CanvasGroup::CollectAbove(gameObject(), groups_);
}

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  RefreshLookups();
  return CanvasGroup::AllowsInteraction(groups_);
}

void Selectable::SetInteractable(bool value) {
  interactable = value;
  RefreshState();
}

Selectable::State Selectable::currentState() const {
  if (!IsInteractable()) return State::Disabled;
  // A press whose pointer has left the rect falls through to Normal, and shows as Pressed again if
  // the pointer returns while still down.
  if (pointerDown_ && pointerInside_) return State::Pressed;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

Tintable* AsTintable(Component* c) {
  if (!c) return nullptr;
  if (auto* t = dynamic_cast<Tintable*>(c)) return t;
  // An authored reference without ":Type" names the object's first component: take the
  // object's first tintable one instead.
  if (SceneObject* o = c->gameObject())
    for (auto& k : o->components())
      if (auto* t = dynamic_cast<Tintable*>(k.get())) return t;
  return nullptr;
}

Tintable* Selectable::graphic() const {
  RefreshLookups();
  return graphic_;
}

void Selectable::Awake() {
  if (!targetGraphic && gameObject())
    for (auto& c : gameObject()->components())
      if (dynamic_cast<Tintable*>(c.get())) {
        targetGraphic = Ref<Component>(c.get());
        break;
      }
}

void Selectable::OnEnable() { RefreshState(); }

void Selectable::OnDisable() {
  pointerDown_ = pointerInside_ = false;
  // Cleared so that the next RefreshState reapplies the tint and does not take the restored colour
  // for someone else's change.
  stateApplied_ = false;
  if (Tintable* g = graphic(); g && haveBase_ && transition == Transition::ColorTint) g->SetTint(base_);
}

void Selectable::Update() { RefreshState(); }

void Selectable::RefreshState() {
  if (transition != Transition::ColorTint) return;
  Tintable* g = graphic();
  if (!g) return;
  State st = currentState();
  // Someone else recoloured the graphic: that is its colour from now on.
  if (!haveBase_ || (stateApplied_ && !(g->tint() == applied_))) {
    base_ = g->tint();
    haveBase_ = true;
    stateApplied_ = false;
  }
  if (stateApplied_ && st == appliedState_) return;
  Color c = colors.normalColor;
  switch (st) {
    case State::Normal: c = colors.normalColor; break;
    case State::Highlighted: c = colors.highlightedColor; break;
    case State::Pressed: c = colors.pressedColor; break;
    case State::Selected: c = colors.selectedColor; break;
    case State::Disabled: c = colors.disabledColor; break;
  }
  Color m = c;
  m.r *= colors.colorMultiplier;
  m.g *= colors.colorMultiplier;
  m.b *= colors.colorMultiplier;
  m.a *= colors.colorMultiplier;
  applied_ = base_ * m;
  g->SetTint(applied_);
  // The next refresh compares the graphic's tint with this value; an unclamped copy would look
  // like an outside recolour and become the new base.
  applied_ = g->tint();  // as stored (a graphic may clamp)
  appliedState_ = st;
  stateApplied_ = true;
}

void Selectable::OnPointerDown(PointerEventData&) {
  pointerDown_ = true;
  // A press counts as inside even if no enter event came first, so it shows as Pressed at once.
  pointerInside_ = true;
  RefreshState();
}
void Selectable::OnPointerUp(PointerEventData&) {
  pointerDown_ = false;
  RefreshState();
}
void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  RefreshState();
}
void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  RefreshState();
}

}  // namespace engine
