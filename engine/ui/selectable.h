#pragma once
// The base of the pointer-driven widgets: an interactable switch and a colour-tint
// transition of a target graphic (any Tintable component: image, text, sprite) through
// normal / highlighted / pressed / disabled colours. The state colour multiplies the
// graphic's own colour, which is taken when the widget first applies a state and taken
// again whenever something else has changed the graphic's colour since.
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"

namespace engine {

class Tintable;

// The Tintable of a referenced component, or the first one on that component's object.
Tintable* AsTintable(Component* c);

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  template <class V>
  void Fields(V& v) {
    v("normalColor", normalColor);
    v("highlightedColor", highlightedColor);
    v("pressedColor", pressedColor);
    v("selectedColor", selectedColor);
    v("disabledColor", disabledColor);
    v("colorMultiplier", colorMultiplier);
  }
};

enum class Transition { None, ColorTint };
SCRIVLET_ENUM(Transition, {"None", 0}, {"ColorTint", 1})

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Component> targetGraphic;  // a Tintable; the first one on this object when not set
  ColorBlock colors;

  template <class V>
  void Fields(V& v) {
    v("interactable", interactable);
    v("transition", transition);
    v("targetGraphic", targetGraphic);
    v("colors", colors);
  }

  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
  // Interactable itself and allowed by every canvas group above it.
  bool IsInteractable() const;
  void SetInteractable(bool value);
  State currentState() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  Tintable* graphic() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  // Applies the transition for the current state (when it changed).
  void RefreshState();

 private:
  // The graphic and the panel groups above, looked up again only when the hierarchy has
  // changed or targetGraphic was pointed elsewhere (a still frame costs no type lookups).
  void RefreshLookups() const;
  mutable unsigned lookupStructure_ = ~0u;
  mutable Ref<Component> lookupTarget_;
  mutable Tintable* graphic_ = nullptr;
  mutable std::vector<CanvasGroup::Above> groups_;

  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool haveBase_ = false;
  Color base_;
  Color applied_;
  State appliedState_ = State::Normal;
  bool stateApplied_ = false;
};

}  // namespace engine
