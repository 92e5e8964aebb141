#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/draw_order.h"
#include "engine/scene/interfaces.h"
#include "engine/scene/scene_changes.h"
#include "engine/ui/canvas_group.h"

namespace engine {

float EventSystem::dragThreshold = 10.0f;

namespace {

// An object in the draw order with the raycast targets on it that were enabled when the
// list was made (enabling or disabling one moves the structure counter).
struct TargetEntry {
  SceneObject* object;
  std::vector<const RaycastTarget*> targets;
};

struct State {
  PointerEventData data;
  Ref<SceneObject> selected;
  bool over = false;
  std::vector<DrawOrderEntry> order;
  // The objects of the draw order that carry raycast targets, back to front. Rebuilt only
  // when the structure counter has moved: walking the hierarchy and asking every component
  // its type each frame was most of a still frame's cost.
  std::vector<TargetEntry> targets;
  unsigned targetsStructure = ~0u;
  bool targetsBuilt = false;
  std::vector<Ref<SceneObject>> entered;  // the hovered object and its ancestors
  unsigned enteredStructure = ~0u;
  // The last raycast: where, over which hierarchy and placement, and whether it hit.
  bool hitValid = false;
  Vec2 hitAt{0, 0};
  SceneChanges::Stamp hitStamp;
  bool hitObject = false;
};
State& S() {
  static State s;
  return s;
}

Vec2 ToWorld(const Vec2& screen) {
  if (Camera* cam = Camera::main()) {
    Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {w.x, w.y};
  }
  return screen;
}

const std::vector<TargetEntry>& RaycastTargets() {
  State& s = S();
  if (s.targetsBuilt && s.targetsStructure == SceneChanges::Structure()) return s.targets;
  CollectDrawOrder(s.order);
  s.targets.clear();
  for (const DrawOrderEntry& e : s.order) {
    TargetEntry entry{e.object, {}};
    for (auto& c : e.object->components())
      if (auto* t = dynamic_cast<const RaycastTarget*>(c.get()); t && c->isActiveAndEnabled())
        entry.targets.push_back(t);
    if (!entry.targets.empty()) s.targets.push_back(std::move(entry));
  }
  s.targetsStructure = SceneChanges::Structure();
  s.targetsBuilt = true;
  return s.targets;
}

bool IsTarget(const TargetEntry& e, const Vec2& world) {
  for (const RaycastTarget* t : e.targets)
    if (t->IsRaycastTarget() && t->RaycastHit(world)) return true;
  return false;
}

// Enter / exit along the chain of the hovered object: exits for the objects left, enters
// for the objects newly under the pointer.
void UpdateEnter(SceneObject* now) {
  State& s = S();
  // The same object under the pointer in the same hierarchy: nothing entered or left.
  if (s.enteredStructure == SceneChanges::Structure() && s.data.pointerEnter.Get() == now &&
      (now ? !s.entered.empty() && s.entered.front().Get() == now : s.entered.empty()))
    return;
  std::vector<Ref<SceneObject>> chain;
  for (SceneObject* o = now; o; o = o->parent()) chain.emplace_back(o);
  auto contains = [](const std::vector<Ref<SceneObject>>& v, const Ref<SceneObject>& r) {
    return std::find(v.begin(), v.end(), r) != v.end();
  };
  const unsigned structure = SceneChanges::Structure();
  auto old = s.entered;
  s.entered = chain;
  s.data.pointerEnter = Ref<SceneObject>(now);
  for (auto& r : old)
    if (!contains(chain, r))
      if (SceneObject* o = r.Get())
        if (EventSystem::HasHandler<IPointerExitHandler>(o))
          EventSystem::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (!contains(old, *it))
      if (SceneObject* o = it->Get())
        if (EventSystem::HasHandler<IPointerEnterHandler>(o))
          EventSystem::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
  // Handlers may have changed the hierarchy: then the chain is looked at again next time.
  s.enteredStructure = structure;
}

void Press() {
  State& s = S();
  PointerEventData& d = s.data;
  d.pressed = true;
  d.dragging = false;
  d.eligibleForClick = true;
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pressWorldPosition = d.worldPosition;
  d.delta = {0, 0};
  d.worldDelta = {0, 0};
  SceneObject* hit = d.hit.Get();
  d.rawPointerPress = Ref<SceneObject>(hit);

  // Pressing elsewhere than the selection deselects it.
  SceneObject* selectable = EventSystem::FindHandler<ISelectHandler>(hit);
  if (selectable != s.selected.Get()) EventSystem::SetSelectedGameObject(selectable);

  SceneObject* pressed =
      EventSystem::Execute<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  if (!pressed) pressed = EventSystem::FindHandler<IPointerClickHandler>(hit);
  d.pointerPress = Ref<SceneObject>(pressed);
  SceneObject* drag = EventSystem::FindHandler<IDragHandler>(d.hit.Get());
  d.pointerDrag = Ref<SceneObject>(drag);
  if (drag)
    EventSystem::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void Drag() {
  PointerEventData& d = S().data;
  SceneObject* drag = d.pointerDrag.Get();
  if (!drag) return;
  if (!d.dragging) {
    float moved = glm::length(d.position - d.pressPosition);
    if (d.useDragThreshold && moved <= EventSystem::dragThreshold) return;
    EventSystem::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
  }
  // The drag took the pointer from a different pressed object: it gets its up, no click.
  if (d.pointerPress && d.pointerPress != d.pointerDrag) {
    if (SceneObject* p = d.pointerPress.Get())
      EventSystem::Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
  }
  if (d.delta != Vec2(0, 0) || d.worldDelta != Vec2(0, 0))
    if (SceneObject* g = d.pointerDrag.Get())
      EventSystem::Execute<IDragHandler>(g, [&](IDragHandler& h) { h.OnDrag(d); });
}

void Release() {
  PointerEventData& d = S().data;
  if (SceneObject* p = d.pointerPress.Get()) {
    EventSystem::Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    SceneObject* clickHandler = EventSystem::FindHandler<IPointerClickHandler>(d.hit.Get());
    if (d.eligibleForClick && d.pointerPress.Get() && clickHandler == d.pointerPress.Get())
      EventSystem::Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
  if (d.dragging)
    if (SceneObject* g = d.pointerDrag.Get())
      EventSystem::Execute<IEndDragHandler>(g, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.pressed = false;
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress.Reset();
  d.rawPointerPress.Reset();
  d.pointerDrag.Reset();
}

// `fresh`: raycast whatever happened; otherwise a pointer resting over a still screen keeps
// what it hit (hovering needs no raycast per frame; a press always makes a fresh one).
void MoveTo(const Vec2& screen, bool fresh) {
  State& s = S();
  PointerEventData& d = s.data;
  Vec2 world = ToWorld(screen);
  d.delta = screen - d.position;
  d.worldDelta = world - d.worldPosition;
  d.position = screen;
  d.worldPosition = world;
  const SceneChanges::Stamp now = SceneChanges::Now();
  if (!fresh && s.hitValid && s.hitAt == world && s.hitStamp == now && (d.hit || !s.hitObject)) return;
  SceneObject* hit = EventSystem::Raycast(world);
  d.hit = Ref<SceneObject>(hit);
  s.hitValid = true;
  s.hitAt = world;
  s.hitStamp = now;
  s.hitObject = hit != nullptr;
}

}  // namespace

void EventSystem::Process() {
  State& s = S();
  PointerEventData& d = s.data;
  bool down = false, up = false, present = false;
  Vec2 pos = d.position;

  if (d.pressed) {
    present = true;
    if (d.pointerId >= 0) {
      bool found = false;
      for (const Touch& t : Input::touches())
        if (t.fingerId == d.pointerId) {
          found = true;
          pos = t.position;
          up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        }
      if (!found) up = true;
    } else {
      pos = Vec2(Input::mousePosition());
      up = !Input::GetMouseButton(0) || Input::GetMouseButtonUp(0);
    }
  } else if (Input::touchCount() > 0) {
    const Touch& t = Input::touches().front();
    pos = t.position;
    present = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    if (t.phase == TouchPhase::Began) {
      down = true;
      d.pointerId = t.fingerId;
    }
  } else {
    pos = Vec2(Input::mousePosition());
    // On a touch device the mouse only echoes the last finger: no hovering.
    present = !Input::touchSupported;
    if (Input::GetMouseButtonDown(0)) {
      down = present = true;
      d.pointerId = -1;
    }
  }

  MoveTo(pos, down || up);
  if (down) {
    d.delta = {0, 0};
    d.worldDelta = {0, 0};
    UpdateEnter(d.hit.Get());
    Press();
  } else if (d.pressed) {
    Drag();
    if (up) {
      Release();
      present = d.pointerId < 0 && !Input::touchSupported;
    }
  }
  if (!d.pressed) UpdateEnter(present ? d.hit.Get() : nullptr);
  s.over = present && d.hit;
}

void EventSystem::Reset() {
  State& s = S();
  s.data = PointerEventData{};
  s.selected.Reset();
  s.entered.clear();
  s.enteredStructure = ~0u;
  s.targetsBuilt = false;
  s.hitValid = false;
  s.over = false;
}

SceneObject* EventSystem::Raycast(const Vec2& world) {
  const std::vector<TargetEntry>& targets = RaycastTargets();
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    SceneObject* o = it->object;
    if (!IsTarget(*it, world)) continue;
    if (!CanvasGroup::AllowsRaycasts(o)) continue;
    Rect clip;
    if (EffectiveClip(o, clip) && !clip.Contains(world)) continue;
    return o;
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject() { return S().over; }

bool EventSystem::IsPointerDown() {
  if (Input::GetMouseButton(0)) return true;
  for (const Touch& t : Input::touches())
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return true;
  return false;
}

const PointerEventData& EventSystem::pointer() { return S().data; }

SceneObject* EventSystem::currentSelectedGameObject() { return S().selected.Get(); }

void EventSystem::SetSelectedGameObject(SceneObject* o) {
  State& s = S();
  if (s.selected.Get() == o) return;
  SceneObject* old = s.selected.Get();
  s.selected = Ref<SceneObject>(o);
  if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (SceneObject* now = s.selected.Get(); now && now == o)
    Execute<ISelectHandler>(now, [](ISelectHandler& h) { h.OnSelect(); });
}

Vec2 WorldToLocal(const Transform* t, const Vec2& world) {
  Vec3 l = t->InverseTransformPoint({world.x, world.y, t->position().z});
  return {l.x, l.y};
}

bool RectContainsWorldPoint(const RectTransform* rt, const Vec2& world) {
  return rt && rt->rect().Contains(WorldToLocal(rt, world));
}

}  // namespace engine
