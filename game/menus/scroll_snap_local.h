#pragma once
// A carousel on a scroll view: the player drags freely, and when the finger is released
// away from an item the carousel waits a moment and glides to the nearest one, so it
// always comes to rest with one item centred. The item nearest the scroll position is the
// selected one: it grows (or, on the album screen, leaves its "idle" animation while the
// carousel rests), its page indicator brightens, and selection events are raised. A click
// on an item glides to it.
//
// Positions run from 0 to 1 along the scroll view: with n items, item i sits at i / (n − 1)
// (a single item at 0). The scroll position is the scroll view's normalized position,
// unclamped, so a view dragged past an end is seen there and brought back; a scroll bar,
// when set, only shows it.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/graphic.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/scene_changes.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "game/menus/scroll_snap_effect.h"

namespace scrivlet {

class ScrollSnapItemClick;

enum class DeltaTimeMode { Scaled = 0, Unscaled = 1 };
SCRIVLET_ENUM(DeltaTimeMode, {"Scaled", 0}, {"Unscaled", 1})

class ScrollSnapLocal : public engine::Component {
 public:
  DeltaTimeMode deltaTimeMode = DeltaTimeMode::Unscaled;
  engine::Ref<engine::Scrollbar> scrollbar;
  float initialPos = 0;
  bool autoScrollToClickedItem = true;
  float smoothScrollDuration = 0.35f;
  float smoothSnapDuration = 0.25f;
  float snapDelayDuration = 0.15f;  // real time, whatever deltaTimeMode says
  float snapDistanceThreshold = 0.001f;
  engine::Vec3 selectedItemScale{1, 1, 1};
  engine::Vec3 unselectedItemScale{0.8f, 0.8f, 0.8f};
  float scaleLerpSpeed = 10;
  std::vector<ScrollSnapEffect> effects;
  bool isAlbum = false;  // set on creation: is this the album screen?
  std::vector<engine::Ref<engine::Animator>> albumAnimations;
  engine::Ref<engine::SceneObject> indicatorTemplate;
  std::vector<engine::Ref<engine::Image>> indicators;
  engine::Ref<engine::Transform> indicatorSpawnPoint;
  engine::Ref<engine::Animator> halo;
  engine::EventT<engine::RectTransform*, int> OnItemSelected;
  engine::EventT<engine::RectTransform*, int> OnItemDeSelected;
  engine::EventT<int, engine::RectTransform*> OnItemClicked;
  bool setupOnWakeup = true;
  bool isSetUp = false;

  template <class V>
  void Fields(V& v) {
    v("deltaTimeMode", deltaTimeMode);
    v("scrollbar", scrollbar);
    v("initialPos", initialPos);
    v("autoScrollToClickedItem", autoScrollToClickedItem);
    v("smoothScrollDuration", smoothScrollDuration);
    v("smoothSnapDuration", smoothSnapDuration);
    v("snapDelayDuration", snapDelayDuration);
    v("snapDistanceThreshold", snapDistanceThreshold);
    v("selectedItemScale", selectedItemScale);
    v("unselectedItemScale", unselectedItemScale);
    v("scaleLerpSpeed", scaleLerpSpeed);
    v("effects", effects);
    v("isAlbum", isAlbum);
    v("albumAnimations", albumAnimations);
    v("indicatorTemplate", indicatorTemplate);
    v("indicators", indicators);
    v("indicatorSpawnPoint", indicatorSpawnPoint);
    v("halo", halo);
    v("OnItemSelected", OnItemSelected);
    v("OnItemDeSelected", OnItemDeSelected);
    v("OnItemClicked", OnItemClicked);
    v("setupOnWakeup", setupOnWakeup);
    v("isSetUp", isSetUp);
  }

  void Awake() override;
  void Update() override;

  // Takes the scroll view on this object, lets its content move freely past the ends (the
  // snap brings it back) and collects the content's current children as the items. Call it
  // again whenever the children change.
  void Setup();

  void ScrollTo(float ratio);
  void ScrollToItem(int itemIndex);
  void ScrollToNextItem() { ScrollToItem(_selectedItemIndex + 1); }
  void ScrollToPreviousItem() { ScrollToItem(_selectedItemIndex - 1); }
  void SmoothScrollTo(float ratio, float seconds);
  void SmoothScrollTo(float ratio) { SmoothScrollTo(ratio, smoothScrollDuration); }
  void SmoothScrollToItem(int itemIndex, float duration);
  void SmoothScrollToItem(int itemIndex) { SmoothScrollToItem(itemIndex, smoothScrollDuration); }
  void SmoothScrollToNextItem() { SmoothScrollToItem(_selectedItemIndex + 1); }
  void SmoothScrollToPreviousItem() { SmoothScrollToItem(_selectedItemIndex - 1); }
  // No range check: the index must be valid.
  float GetScrollPositionOfItem(int itemIndex) const { return _posses[static_cast<size_t>(itemIndex)]; }
  // Listeners on an item's click receiver; out-of-range indexes are ignored (Add returns 0).
  int AddItemClickListener(int itemIndex, std::function<void()> listener);
  void RemoveItemClickListener(int itemIndex, int listenerId);
  void OnInitialPosChanged();
  void ClearSmoothScrolling();
  void ClearSnapping();
  void OnSmoothScrollEnded() { _snapping = false; }
  bool IsIndexInRange(int index) const { return index >= 0 && index <= _itemCount - 1; }
  // The displacement an effect sees for an item at `pos`, in [-1, 1].
  float GetEffectDisplacementBasedOnPos(float pos, const ScrollSnapEffect& effect) const;

  float DeltaTime() const;
  bool Snapped() const;
  bool HasItem() const { return !_items.empty(); }
  int SelectedItemIndex() const { return _selectedItemIndex; }
  int NearestItemIndex() const { return _nearestIndex; }
  engine::RectTransform* Content() const;
  engine::RectTransform* NearestItem() const { return ItemAt(_nearestIndex); }
  engine::RectTransform* SelectedItem() const { return ItemAt(_selectedItemIndex); }
  const std::vector<engine::Ref<engine::RectTransform>>& Items() const { return _items; }
  int itemCount() const { return _itemCount; }
  float spacing() const { return _distance; }
  // The scroll position now (not the one read at the start of this frame's update).
  float ScrollPosition() const;
  bool smoothScrolling() const { return _smoothScrolling; }
  bool snapping() const { return _snapping; }

  // The index of the item within half a spacing of the scroll position (the lower one at a
  // midpoint), 0 with fewer than two items, -1 past either end.
  static int NearestIndexFor(float scrollPos, const std::vector<float>& posses, float distance);

 private:
  friend engine::Routine SmoothScroll(engine::Ref<ScrollSnapLocal> self, float ratio, float seconds);
  friend engine::Routine SnapAfterDelay(engine::Ref<ScrollSnapLocal> self, float delay, float duration);

  void SetupItems();
  void SetupIndicators();
  void SetupClickHandlers();
  void OnAnyItemClicked(int index, engine::RectTransform* item);
  void UpdateAll();
  void UpdateHalo();
  void UpdateAlbumAnimations();
  void ApplyScaling();
  void UpdateNearest();
  void SnapToNearest();
  void HandleItemsStates();
  void ApplyEffects();
  void UpdateIndicators();
  void SetScrollPosition(float ratio);
  engine::RectTransform* ItemAt(int index) const;

  float _scrollPos = 0;
  std::vector<float> _posses;
  float _distance = 1;
  int _itemCount = 0;
  engine::RoutineHandle _smoothScrollRoutine;
  engine::RoutineHandle _snapRoutine;
  bool _smoothScrolling = false;
  int _selectedItemIndex = 0;
  engine::Ref<engine::ScrollRect> _scrollRect;
  bool _snapping = false;
  std::vector<engine::Ref<engine::RectTransform>> _items;
  std::vector<engine::Ref<ScrollSnapItemClick>> _itemClickHandlers;
  int _nearestIndex = 0;
  float _nearestPos = 0;
  // Where the effects were last applied (see ApplyEffects).
  bool _effectsApplied = false;
  float _effectsScrollPos = 0;
  engine::SceneChanges::Stamp _effectsStamp;
};

}  // namespace scrivlet
