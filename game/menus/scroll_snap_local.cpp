/*
 * Runs a carousel whose items sit at evenly spaced scroll positions from 0 to 1. Setup collects
 * the items, their positions, indicators and click receivers; after that each frame reads the
 * scroll position, finds the nearest item and updates the looks from it. When the view rests
 * between items, a delayed routine starts a glide to the nearest one. Two flags, for gliding and
 * for snapping, keep the frame from starting a second move, so code that stops a routine must
 * clear its flag as well.
 */
#include "game/menus/scroll_snap_local.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_changes.h"
#include "engine/ui/event_system.h"
#include "game/menus/scroll_snap_item_click.h"

namespace scrivlet {

using namespace engine;

// The glide: each step moves a smoothstep fraction of the way from wherever the view is
// now, so it follows any change made meanwhile and lands exactly on the target in the step
// where t reaches 1.
Routine SmoothScroll(Ref<ScrollSnapLocal> self, float ratio, float seconds) {
  // The carousel is used unchecked up to the first wait, so it must be alive when the glide
  // starts. After each wait it is checked again, since it may be gone by then.
  float t = 0;
  float target = std::clamp(ratio, 0.0f, 1.0f);
  self->_smoothScrolling = true;
  while (t <= 1.0f) {
    // A duration of zero or less pushes t past 1 at once, so the view lands in a single step and
    // nothing is divided by zero.
    t += seconds > 0 ? self->DeltaTime() / seconds : 2.0f;
    float s = std::clamp(t, 0.0f, 1.0f);
    // Smoothstep starts and ends gently: s = 0.25 gives 0.15625, s = 0.5 gives 0.5 and s = 1 gives
    // exactly 1.
    float e = 3 * s * s - 2 * s * s * s;
    float value = self->ScrollPosition();
    self->SetScrollPosition(value + (target - value) * e);
    co_await Wait::NextFrame();
    if (!self) co_return;
  }
  // Reached only when the glide runs to its end. A glide that is stopped skips these lines, so
  // whoever stops it resets the flags.
  self->_smoothScrolling = false;
  self->_snapping = false;
}

// The snap: a short pause in real time, then a glide to whichever item is nearest by then.
Routine SnapAfterDelay(Ref<ScrollSnapLocal> self, float delay, float duration) {
  co_await Wait::Realtime(delay);
  if (!self) co_return;
  // The position is read after the pause, not before it. The call also stops this very routine
  // through ClearSnapping, so it is the last step here.
  self->SmoothScrollTo(self->_nearestPos, duration);
}

void ScrollSnapLocal::Awake() {
  // In the album scene, animators show which item is current; elsewhere the items' scale does.
  isAlbum = SceneManager::ActiveSceneName() == "Album";
  if (setupOnWakeup) Setup();
}

void ScrollSnapLocal::Update() {
  if (isSetUp) UpdateAll();
}

void ScrollSnapLocal::Setup() {
  _scrollRect = Ref<ScrollRect>(GetComponent<ScrollRect>());
  // Unrestricted movement leaves the scroll view without a pull of its own at the ends, so the
  // snap alone brings the view back.
  if (_scrollRect) _scrollRect->movementType = MovementType::Unrestricted;
  else Log::Warning("ScrollSnapLocal on " + gameObject()->name + " needs a scroll view on its object");
  SetupItems();
}

void ScrollSnapLocal::SetupItems() {
  RectTransform* content = Content();
  std::vector<SceneObject*> children;
  // Children already marked for destruction can still be in the list; counting them would leave
  // gaps in the spacing.
  if (content)
    for (auto& ch : content->gameObject()->children())
      if (!ch->IsDestroying()) children.push_back(ch.get());
  _itemCount = static_cast<int>(children.size());
  _posses.assign(children.size(), 0.0f);
  // Five items are 0.25 apart, at 0, 0.25, 0.5, 0.75 and 1. With fewer than two, a spacing of 1
  // avoids dividing by zero.
  _distance = _itemCount < 2 ? 1.0f : 1.0f / static_cast<float>(_itemCount - 1);

  _items.clear();
  for (size_t i = 0; i < children.size(); ++i) {
    SceneObject* child = children[i];
    // A child without a rect transform keeps its place as an empty reference, so items and
    // positions share the same index.
    _items.emplace_back(child->rectTransform());
    _posses[i] = _distance * static_cast<float>(i);
    child->transform()->SetLocalScale(unselectedItemScale);
    if (isAlbum)
      if (Animator* a = child->GetComponent<Animator>()) albumAnimations.emplace_back(a);
  }
  isSetUp = true;
  SetupIndicators();
  SetupClickHandlers();
}

void ScrollSnapLocal::SetupIndicators() {
  SceneObject* tmpl = indicatorTemplate.Get();
  Transform* spawn = indicatorSpawnPoint.Get();
  if (!tmpl) return;
  indicators.clear();
  if (!spawn) {
    Log::Warning("ScrollSnapLocal: an indicator template without a spawn point shows no indicators");
    return;
  }
  SceneObject* parent = spawn->gameObject();
  // Counting down keeps the remaining indices valid even if a child leaves the list at once.
  for (int i = parent->childCount() - 1; i >= 0; --i) SceneObject::Destroy(parent->child(i));
  for (size_t i = 0; i < _items.size(); ++i) {
    SceneObject* dot = Instantiate(tmpl, parent);
    // A dot without an image is stored as an empty reference, which the indicator update skips, so
    // later dots keep their item's index.
    indicators.emplace_back(dot->GetComponent<Image>());
  }
}

void ScrollSnapLocal::SetupClickHandlers() {
  _itemClickHandlers.clear();
  Ref<ScrollSnapLocal> self(this);
  for (size_t i = 0; i < _items.size(); ++i) {
    RectTransform* item = _items[i].Get();
    if (!item) {
      // The empty entry keeps the receivers in step with the item indices.
      _itemClickHandlers.emplace_back();
      continue;
    }
    SceneObject* o = item->gameObject();
    // Removed at once, so that a repeated setup does not answer one click twice. Listeners added
    // to the old receiver go with it and have to be added again.
    if (auto* old = o->GetComponent<ScrollSnapItemClick>()) SceneObject::DestroyImmediate(old);
    auto* receiver = o->AddComponent<ScrollSnapItemClick>();
    int index = static_cast<int>(i);
    Ref<RectTransform> itemRef(item);
    // The listener holds references it can check instead of raw pointers, so a click that arrives
    // after the carousel is gone does nothing.
    receiver->AddListener([self, index, itemRef] {
      if (self) self->OnAnyItemClicked(index, itemRef.Get());
    });
    _itemClickHandlers.emplace_back(receiver);
  }
}

void ScrollSnapLocal::OnAnyItemClicked(int index, RectTransform* item) {
  // Listeners hear of the click before the glide starts.
  OnItemClicked.Invoke(index, item);
  if (autoScrollToClickedItem) SmoothScrollToItem(index);
}

int ScrollSnapLocal::AddItemClickListener(int itemIndex, std::function<void()> listener) {
  // Zero means nothing was added; real ids start at 1.
  if (!IsIndexInRange(itemIndex) || itemIndex >= static_cast<int>(_itemClickHandlers.size())) return 0;
  ScrollSnapItemClick* receiver = _itemClickHandlers[static_cast<size_t>(itemIndex)].Get();
  return receiver ? receiver->AddListener(std::move(listener)) : 0;
}

void ScrollSnapLocal::RemoveItemClickListener(int itemIndex, int listenerId) {
  if (!IsIndexInRange(itemIndex) || itemIndex >= static_cast<int>(_itemClickHandlers.size())) return;
  if (ScrollSnapItemClick* receiver = _itemClickHandlers[static_cast<size_t>(itemIndex)].Get())
    receiver->RemoveListener(listenerId);
}

// ---------------------------------------------------------------- the frame

void ScrollSnapLocal::UpdateAll() {
  // The halo, animators and scaling run before the nearest item is worked out again, so they show
  // the state of the previous frame. Item events, effects and indicators come after it and use the
  // new one.
  UpdateHalo();
  if (_items.empty()) return;
  if (isAlbum) UpdateAlbumAnimations();
  else ApplyScaling();
  _scrollPos = ScrollPosition();
  UpdateNearest();
  if (EventSystem::IsPointerDown()) {
    // The finger has the carousel. A snap still waiting is left to run: its glide is
    // stopped here on the next frame if the finger is still down.
    _smoothScrolling = false;
    if (_smoothScrollRoutine) StopRoutine(_smoothScrollRoutine);
    _smoothScrollRoutine = {};
    _snapping = false;
  } else if (!_smoothScrolling && !_snapping && !Snapped()) {
    // A snap starts only when nothing moves the view, no finger is down and the nearest item is
    // farther away than the threshold.
    SnapToNearest();
  }
  HandleItemsStates();
  ApplyEffects();
  UpdateIndicators();
}

int ScrollSnapLocal::NearestIndexFor(float scrollPos, const std::vector<float>& posses, float distance) {
  // With spacing 0.25, position 0.3 is within 0.125 of item 1. Exactly 0.125 fits items 0 and 1,
  // and the lower index wins. Position 1.2 is too far past the last item and gives -1.
  if (posses.size() < 2) return 0;
  for (size_t i = 0; i < posses.size(); ++i)
    if (std::abs(scrollPos - posses[i]) <= distance * 0.5f) return static_cast<int>(i);
  return -1;
}

void ScrollSnapLocal::UpdateNearest() {
  int nearest = NearestIndexFor(_scrollPos, _posses, _distance);
  // Past either end no item is in reach, so the last one found stays the nearest and the snap has
  // somewhere to return to.
  if (nearest != -1) _nearestIndex = nearest;
  // The clamp needs at least one item; the frame update returns earlier when there are none.
  _nearestIndex = std::clamp(_nearestIndex, 0, _itemCount - 1);
  _nearestPos = _posses[static_cast<size_t>(_nearestIndex)];
}

void ScrollSnapLocal::SnapToNearest() {
  // Set before the pause begins, so that the following frames don't start the wait over again.
  _snapping = true;
  if (_snapRoutine) StopRoutine(_snapRoutine);
  _snapRoutine = StartRoutine(SnapAfterDelay(Ref<ScrollSnapLocal>(this), snapDelayDuration, smoothSnapDuration));
}

void ScrollSnapLocal::HandleItemsStates() {
  if (_nearestIndex == _selectedItemIndex) return;
  // Stored before the events go out, so the selection is already up to date for listeners that
  // look at it.
  _selectedItemIndex = _nearestIndex;
  OnItemSelected.Invoke(ItemAt(_selectedItemIndex), _selectedItemIndex);
  // Each item that isn't selected gets the event, not just the one that lost the selection, so
  // listeners must accept repeats.
  for (int j = 0; j < static_cast<int>(_items.size()); ++j)
    if (j != _selectedItemIndex) OnItemDeSelected.Invoke(ItemAt(j), j);
}

void ScrollSnapLocal::ApplyScaling() {
  // The share of the gap closed this frame: 0.02 s at speed 10 closes a fifth, taking scale 1
  // towards 1.5 to 1.1. The limit of 1 keeps a long frame from overshooting.
  float f = std::clamp(DeltaTime() * scaleLerpSpeed, 0.0f, 1.0f);
  for (int i = 0; i < static_cast<int>(_items.size()); ++i) {
    RectTransform* item = _items[static_cast<size_t>(i)].Get();
    if (!item) continue;
    Vec3 target = i == _nearestIndex ? selectedItemScale : unselectedItemScale;
    Vec3 s = item->localScale();
    Vec3 next = s + (target - s) * f;
    // The approach never quite arrives: land once the step is invisible, so a carousel at
    // rest stops changing (and stops being redrawn).
    if (glm::all(glm::lessThan(glm::abs(target - next), Vec3(1e-4f)))) next = target;
    if (next != s) item->SetLocalScale(next);
  }
}

float ScrollSnapLocal::GetEffectDisplacementBasedOnPos(float pos, const ScrollSnapEffect& effect) const {
  // Reach is counted in item spacings. With spacing 0.25 and reach 2, an item at 0.75 seen from
  // 0.5 has displacement 0.25 / 0.5 = 0.5.
  float reach = _distance * effect.reach;
  // A reach of zero cannot be divided by; each item then gets the centre value.
  if (reach == 0) return 0;
  return std::clamp((pos - _scrollPos) / reach, -1.0f, 1.0f);
}

void ScrollSnapLocal::ApplyEffects() {
  // The effects depend on the scroll position alone: a carousel at rest leaves its items
  // (and their component lookups) alone until it moves or its items change.
  if (_effectsApplied && _effectsScrollPos == _scrollPos && _effectsStamp == SceneChanges::Now()) return;
  for (size_t i = 0; i < _items.size(); ++i)
    for (const ScrollSnapEffect& effect : effects)
      effect.Apply(_items[i].Get(), GetEffectDisplacementBasedOnPos(_posses[i], effect));
  _effectsApplied = true;
  _effectsScrollPos = _scrollPos;
  // Read after the loop, so that changes made by the effects themselves don't count as new ones on
  // the next frame.
  _effectsStamp = SceneChanges::Now();
}

void ScrollSnapLocal::UpdateIndicators() {
  if (indicators.empty()) return;
  // A frame of 0.1 s or longer closes the whole gap; one of 0.02 s takes a dot from 0.5 to 0.6 on
  // its way to 1.
  float f = std::clamp(DeltaTime() * 10.0f, 0.0f, 1.0f);
  for (size_t i = 0; i < indicators.size(); ++i) {
    Image* dot = indicators[i].Get();
    if (!dot) continue;
    float target = static_cast<int>(i) == _nearestIndex ? 1.0f : 0.5f;
    float alpha = dot->color.a + (target - dot->color.a) * f;
    if (std::abs(target - alpha) < 1e-3f) alpha = target;  // below one colour step: arrived
    if (alpha != dot->color.a) dot->color.a = alpha;
  }
}

void ScrollSnapLocal::UpdateHalo() {
  if (!halo || _items.empty()) return;
  bool held = EventSystem::IsPointerDown();
  // The flag is true while the carousel glides, waits to snap or is held, and false once it rests.
  halo->SetBool("idle", _smoothScrolling || _snapping || held);
}

void ScrollSnapLocal::UpdateAlbumAnimations() {
  if (albumAnimations.empty()) return;
  bool held = EventSystem::IsPointerDown();
  // Only at rest does the animator at the nearest index get false; during movement all of them get
  // true.
  bool atRest = !_smoothScrolling && !_snapping && !held;
  for (size_t k = 0; k < albumAnimations.size(); ++k)
    if (Animator* a = albumAnimations[k].Get()) a->SetBool("idle", !(atRest && static_cast<int>(k) == _nearestIndex));
}

// ---------------------------------------------------------------- moving

void ScrollSnapLocal::ScrollTo(float ratio) {
  // Both routines are stopped first; otherwise a glide still running would pull the view away
  // again on its next step.
  ClearSmoothScrolling();
  ClearSnapping();
  SetScrollPosition(std::clamp(ratio, 0.0f, 1.0f));
}

void ScrollSnapLocal::ScrollToItem(int itemIndex) {
  // An index out of range is ignored and leaves a running glide alone.
  if (IsIndexInRange(itemIndex)) ScrollTo(_posses[static_cast<size_t>(itemIndex)]);
}

void ScrollSnapLocal::SmoothScrollTo(float ratio, float seconds) {
  // Ends the previous glide, so two of them never pull the view towards different targets.
  ClearSmoothScrolling();
  ClearSnapping();
  _smoothScrollRoutine = StartRoutine(SmoothScroll(Ref<ScrollSnapLocal>(this), ratio, seconds));
}

void ScrollSnapLocal::SmoothScrollToItem(int itemIndex, float duration) {
  if (IsIndexInRange(itemIndex)) SmoothScrollTo(_posses[static_cast<size_t>(itemIndex)], duration);
}

void ScrollSnapLocal::OnInitialPosChanged() {
  if (!scrollbar) return;
  // Jumps without a glide, and leaves running movement alone when the view is already there.
  if (ScrollPosition() != initialPos) ScrollTo(initialPos);
}

void ScrollSnapLocal::ClearSmoothScrolling() {
  // The stopped routine no longer reaches its own reset, and a flag left set would block later
  // snaps.
  _smoothScrolling = false;
  if (_smoothScrollRoutine) StopRoutine(_smoothScrollRoutine);
  _smoothScrollRoutine = {};
}

void ScrollSnapLocal::ClearSnapping() {
  _snapping = false;
  if (_snapRoutine) StopRoutine(_snapRoutine);
  _snapRoutine = {};
}

// ---------------------------------------------------------------- reading

float ScrollSnapLocal::DeltaTime() const {
  // Unscaled time keeps glides and fades going while the game clock is paused.
  return deltaTimeMode == DeltaTimeMode::Scaled ? Time::deltaTime : Time::unscaledDeltaTime;
}

// Reads the live position, because the stored one may be older than a move made in this frame.
bool ScrollSnapLocal::Snapped() const { return snapDistanceThreshold >= std::abs(_nearestPos - ScrollPosition()); }

RectTransform* ScrollSnapLocal::Content() const { return _scrollRect ? _scrollRect->content.Get() : nullptr; }

RectTransform* ScrollSnapLocal::ItemAt(int index) const {
  if (index < 0 || index >= static_cast<int>(_items.size())) return nullptr;
  return _items[static_cast<size_t>(index)].Get();
}

float ScrollSnapLocal::ScrollPosition() const {
  ScrollRect* s = _scrollRect.Get();
  // Without a scroll view the position reads as 0, and setting it does nothing.
  if (!s) return 0;
  // Vertical carousels count from the top, where the first child sits.
  return s->horizontal ? s->horizontalNormalizedPosition() : 1.0f - s->verticalNormalizedPosition();
}

void ScrollSnapLocal::SetScrollPosition(float ratio) {
  ScrollRect* s = _scrollRect.Get();
  if (!s) return;
  // Ends leftover drag speed, which would otherwise carry the view on from the position set here.
  s->StopMovement();
  // The inverse of the reading above: in a vertical carousel, ratio 0.25 is written as 0.75.
  if (s->horizontal) s->SetHorizontalNormalizedPosition(ratio);
  else s->SetVerticalNormalizedPosition(1.0f - ratio);
}

}  // namespace scrivlet
