#pragma once
// Pointer events for the UI. Once per frame (a pre-update hook, before any Update) the
// event system takes the primary pointer — the first finger when there are touches, else
// the mouse's left button — converts it to world space through the main camera and finds
// the topmost raycast target under it: the last object in the shared draw order that has
// an enabled RaycastTarget component hit at that point, not under a canvas group that lets
// raycasts through and not clipped away by a mask. Events then go to the nearest object,
// from the one hit upwards, with an enabled component implementing the handler interface
// (every such component on that object gets it).
//
// One press, frame by frame:
//   press:   select (nearest ISelectHandler, or nothing), PointerDown, InitializePotentialDrag
//   held:    once the pointer has moved more than dragThreshold pixels from where it was
//            pressed: BeginDrag, then Drag on every frame it moves. A drag handed to another
//            object than the pressed one sends PointerUp to the pressed one and cancels
//            its click (a button inside a scroll view does not fire when the view is dragged).
//   release: PointerUp; PointerClick when the pointer is released over the object that
//            was pressed and no drag took it; EndDrag when dragging.
// With the mouse on a device without a touchscreen, hovering sends PointerEnter / Exit.
//
// A still screen costs next to nothing: the list of raycast targets is kept until the
// hierarchy changes (engine/scene/scene_changes.h), and a pointer resting over a screen
// whose hierarchy and transforms have not changed is not raycast again (a press always is).
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/scene_object.h"

namespace engine {

struct PointerEventData {
  int pointerId = -1;          // the finger id; -1 for the mouse
  Vec2 position{0, 0};         // screen pixels, y up
  Vec2 delta{0, 0};            // screen pixels since the previous frame
  Vec2 pressPosition{0, 0};    // screen position of the press
  Vec2 worldPosition{0, 0};
  Vec2 worldDelta{0, 0};
  Vec2 pressWorldPosition{0, 0};
  bool pressed = false;
  bool dragging = false;
  bool eligibleForClick = false;
  // A potential-drag handler may clear it so that dragging starts with the first movement
  // (sliders follow the finger at once).
  bool useDragThreshold = true;
  Ref<SceneObject> hit;              // topmost raycast target under the pointer now
  Ref<SceneObject> rawPointerPress;  // what was hit at the press
  Ref<SceneObject> pointerPress;     // gets PointerUp and PointerClick
  Ref<SceneObject> pointerDrag;      // gets the drag events
  Ref<SceneObject> pointerEnter;     // hovered (mouse) or pressed (touch)
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

class EventSystem {
 public:
  // Screen pixels the pointer must move from its press before a drag starts.
  static float dragThreshold;  // default 10

  // One frame of pointer dispatch (the pre-update hook calls it; tests call it directly
  // after Input::BeginFrame()).
  static void Process();
  // Forgets the pointer and the selection (tests; the hook keeps running).
  static void Reset();

  // The topmost raycast target at a world point, or null.
  static SceneObject* Raycast(const Vec2& world);
  // Is the primary pointer over a raycast target (a touching finger, or the mouse)?
  static bool IsPointerOverGameObject();
  // The plain pointer-down test: the left mouse button is held or a finger is on the screen.
  static bool IsPointerDown();
  // The state of the primary pointer as of the last Process().
  static const PointerEventData& pointer();

  static SceneObject* currentSelectedGameObject();
  // Deselects the current selection (IDeselectHandler) and selects `o` (ISelectHandler).
  static void SetSelectedGameObject(SceneObject* o);

  // The nearest object, from `o` upwards, with an enabled component implementing H.
  template <class H>
  static SceneObject* FindHandler(SceneObject* o) {
    for (; o; o = o->parent())
      if (HasHandler<H>(o)) return o;
    return nullptr;
  }
  template <class H>
  static bool HasHandler(const SceneObject* o) {
    if (!o || !o->activeInHierarchy() || o->IsDestroying()) return false;
    for (auto& c : o->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
  }
  // Calls `fn(H&)` on every enabled component implementing H on the nearest such object;
  // returns that object (null when none). Handlers may create or destroy objects.
  template <class H, class F>
  static SceneObject* Execute(SceneObject* o, F&& fn) {
    SceneObject* target = FindHandler<H>(o);
    if (!target) return nullptr;
    std::vector<Ref<Component>> list;
    for (auto& c : target->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) list.emplace_back(c.get());
    Ref<SceneObject> keep(target);
    for (auto& r : list)
      if (Component* c = r.Get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
    return keep.Get();
  }
};

// World point to the local space of `t` (z ignored).
Vec2 WorldToLocal(const Transform* t, const Vec2& world);
// Does the world point fall inside the rectangle of `rt`?
bool RectContainsWorldPoint(const RectTransform* rt, const Vec2& world);

}  // namespace engine
