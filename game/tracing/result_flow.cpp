/*
 * Carries a tracing level from one item to the next. OnShapeComplete marks the item done, saves
 * it, shows the win dialog and starts a delayed move onwards; the other public methods serve the
 * next, previous and again buttons. Moving means changing the static selectedShapeID and asking
 * the level to create the item again. The pending move is held in one handle, which must be
 * stopped whenever the player acts first.
 */
#include "game/tracing/result_flow.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "game/core/audio_sources.h"
#include "game/core/black_area.h"
#include "game/core/common_util.h"
#include "game/core/data_manager.h"
#include "game/core/level_navigation.h"
#include "game/core/shapes_manager.h"
#include "game/rating/progress.h"
#include "game/rating/timer.h"
#include "game/rating/win_dialog.h"
#include "game/tracing/game_manager.h"
#include "game/tracing/line.h"
#include "game/tracing/shape.h"
#include "game/tracing/tracing_path.h"

namespace scrivlet {

using namespace engine;

namespace {
constexpr float kAutoNextSeconds = 5.0f;  // real time: pausing the game clock doesn't delay it

// The level is passed as a Ref by value because it may be destroyed during the wait; the check
// after it then ends the routine.
Routine AutoNext(Ref<GameManager> gm) {
  co_await Wait::Realtime(kAutoNextSeconds);
  if (!gm) co_return;
  // The same road as the next button.
  if (LevelNavigation* buttons = LevelNavigation::current) {
    buttons->NextClickEvent();
  } else {
    gm->StopAutoNext();
    gm->NextShape();
  }
}
}  // namespace

void ResultFlow::StopAutoNext() {
  if (autoNext_.id) level_.StopRoutine(autoNext_);
  // With the handle cleared, a second call finds nothing to stop.
  autoNext_ = {};
}

void ResultFlow::OnShapeComplete() {
  GameManager& gm = level_;
  Shape* item = gm.shape.Get();
  if (!item) return;
  item->completed = true;
  std::vector<Shape*> finished{item};
  if (gm.handSparkles) gm.handSparkles->emitting = false;
  // Saved before the dialog appears, so leaving straight away keeps the result.
  SaveShapesData(finished);
  gm.DisableHandTracing();
  gm.HideUserTouchHand();
  for (Shape* s : finished) {
    if (gm.hideShapeImageOnComplete && s->content)
      if (auto* img = s->content->gameObject()->GetComponent<Image>()) img->SetEnabled(false);
    if (s->animator) s->animator->SetTrigger("Completed");
  }
  if (GameManager::Timed() && Timer::instance) Timer::instance->Stop();
  if (auto* black = SceneManager::FindObjectOfType<BlackArea>(true)) black->Show();
  if (gm.winDialog) gm.winDialog->Show();
  if (gm.winEffect) gm.winEffect->SetActive(true);
  if (AudioSources::instance) AudioSources::instance->PlayCompletedSFX();
  gm.Spell();
  Log::Info("Skipped Ads");
  // Only one move may be pending; a second would skip an item.
  StopAutoNext();
  autoNext_ = gm.StartRoutine(AutoNext(Ref<GameManager>(&gm)));
}

void ResultFlow::SaveShapesData(const std::vector<Shape*>& items) {
  if (items.empty()) return;
  DataManager::Batch oneCommit;  // stars, unlock and colours reach the file together or not at all
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  if (!m) return;
  int id = ShapesManager::Shape::selectedShapeID;
  ShapesManager::Shape* entry = m->GetCurrentShape();
  if (!entry) return;
  if (GameManager::Timed()) {
    // Timed play without a Progress bar counts as one star.
    StarsNumber stars = Progress::instance ? Progress::instance->starsNumber : StarsNumber::ONE;
    StarsNumber old = entry->starsNumber;
    if (old == StarsNumber::ZERO || static_cast<int>(stars) > static_cast<int>(old)) {
      DataManager::SaveShapeStars(id, stars, m->shapePrefix);
      // Only the gain is added, so the total counts an item's best result once: going from 1 star
      // to 3 adds 2.
      m->collectedStars += static_cast<int>(stars) - static_cast<int>(old);
      entry->starsNumber = stars;
    } else {
      return;  // not better than what the child already has: nothing changes
    }
  }
  // The last item has nothing after it to unlock: with 10 entries, id 9 fails the test. The saved
  // state and the loaded entry are updated together so the two agree.
  if (id + 1 < static_cast<int>(m->shapes.size())) {
    DataManager::SaveShapeLockedStatus(id + 1, false, m->shapePrefix);
    m->shapes[static_cast<size_t>(id) + 1].isLocked = false;
  }
  for (Shape* s : items) {
    int compound = -1;
    for (auto& p : s->tracingPaths) {
      TracingPath* path = p.Get();
      if (!path) continue;
      // White is saved for a stroke that has no fill image or line to take a colour from.
      Color c{1, 1, 1, 1};
      if (m->tracingMode == TracingMode::FILL) {
        if (path->fillImage) c = path->fillImage->color;
      } else if (path->line) {
        c = CommonUtil::GradientToColor(&path->line->color);
      }
      DataManager::SaveShapePathColor(id, compound, path->from, path->to, c, m->shapePrefix);
    }
  }
}

void ResultFlow::ResetShape() {
  GameManager& gm = level_;
  // Otherwise the pending move would take the child away from the item being repeated.
  StopAutoNext();
  if (gm.winEffect) gm.winEffect->SetActive(false);
  if (auto* black = SceneManager::FindObjectOfType<BlackArea>(true)) black->Hide();
  if (gm.winDialog) gm.winDialog->Hide();
  gm.DisableHandTracing();
  if (Shape* s = gm.shape.Get()) {
    s->completed = false;
    if (s->content)
      if (auto* img = s->content->gameObject()->GetComponent<Image>()) img->SetEnabled(true);
    if (s->animator) s->animator->SetBool("Completed", false);
    for (TracingPath* p : s->gameObject()->GetComponentsInChildren<TracingPath>(true)) p->Reset(true);
    gm.StartAutoTracing(s, 2.0f);
  }
  gm.ReleasePath();
  gm.Spell();
  if (GameManager::Timed() && Timer::instance) Timer::instance->Reset();
}

void ResultFlow::NextShape() {
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  if (!m) return;
  if (ShapesManager::shapesManagerReference == "SShapesManager") {
    Log::Info("Triggered for Custom Trace");
    return;
  }
  int id = ShapesManager::Shape::selectedShapeID;
  int n = static_cast<int>(m->shapes.size());
  // The lock is read from the saved data, and testMode overrides it. With 10 entries, id 8 can
  // still move to 9, while id 9 falls through to the album.
  if (id >= 0 && id < n - 1 && (!DataManager::IsShapeLocked(id + 1, m->shapePrefix) || m->testMode)) {
    ShapesManager::Shape::selectedShapeID = id + 1;
    level_.CreateShape();
  } else if (id == n - 1) {
    if (LevelNavigation* buttons = LevelNavigation::current) buttons->LoadAlbumScene();
    else if (SceneManager::SceneExists("Album")) SceneManager::LoadScene("Album");
  } else if (AudioSources::instance) {
    AudioSources::instance->PlayLockedSFX();
  }
}

void ResultFlow::PreviousShape() {
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  int id = ShapesManager::Shape::selectedShapeID;
  // Going back needs no lock check; at the first item, id 0, the locked sound plays instead.
  if (m && id > 0 && id < static_cast<int>(m->shapes.size())) {
    ShapesManager::Shape::selectedShapeID = id - 1;
    level_.CreateShape();
  } else if (AudioSources::instance) {
    AudioSources::instance->PlayLockedSFX();
  }
}

}  // namespace scrivlet
