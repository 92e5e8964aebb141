/*
 * Fills the component registry with the UI types in one pass, keeping no state of its own. Each
 * type goes in under a text name, and some are followed by handlers, which pair a name with a
 * member function. The strings are separate from the C++ identifiers, so renaming a class or
 * method leaves its registered name as it was.
 */
#include "engine/ui/ui_components.h"

#include "engine/scene/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine {

void RegisterUiComponents() {
  using R = ComponentRegistry;
  R::Register<CanvasGroup>("CanvasGroup");
  R::Handler("SetAlpha", &CanvasGroup::SetAlpha);
  // The same handler name is registered for Selectable below; the member pointer shows which class
  // each belongs to.
  R::Handler("SetInteractable", &CanvasGroup::SetInteractable);
  R::Handler("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);

  R::Register<Selectable>("Selectable");
  R::Handler("SetInteractable", &Selectable::SetInteractable);
  R::Register<Button, Selectable>("Button");
  R::Handler("Press", &Button::Press);
  R::Register<ToggleGroup>("ToggleGroup");
  R::Register<Toggle, Selectable>("Toggle");
  // Bound to the notifying setter, so a call through this handler raises onValueChanged when the
  // state changes.
  R::Handler("SetIsOn", &Toggle::SetIsOn);
  R::Register<Slider, Selectable>("Slider");
  // SetValue clamps to the slider's range and raises onValueChanged only if the stored value
  // changes.
  R::Handler("SetValue", &Slider::SetValue);
  R::Register<Scrollbar, Selectable>("Scrollbar");
  R::Handler("SetValue", &Scrollbar::SetValue);
  R::Handler("SetSize", &Scrollbar::SetSize);
  R::Register<ScrollRect>("ScrollRect");
  R::Handler("StopMovement", &ScrollRect::StopMovement);
  R::Handler("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
  R::Handler("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
  R::Register<InputField, Selectable>("InputField");
  R::Handler("SetText", &InputField::SetText);
  R::Handler("ActivateInputField", &InputField::ActivateInputField);
  R::Handler("DeactivateInputField", &InputField::DeactivateInputField);

  R::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  R::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  R::Register<GridLayoutGroup>("GridLayoutGroup");
  R::Register<LayoutElement>("LayoutElement");
  R::Register<ContentSizeFitter>("ContentSizeFitter");
  R::Register<SafeArea>("SafeArea");
  R::Handler("Apply", &SafeArea::Apply);
}

}  // namespace engine
