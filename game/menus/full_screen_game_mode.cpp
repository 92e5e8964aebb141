#include "game/menus/full_screen_game_mode.h"

#include "game/core/shapes_manager.h"
#include "game/rating/timer.h"

namespace scrivlet {

using namespace engine;

void FullScreenGameMode::Start() {
  if (!objectsCentered.empty()) {
    objectsInitialXPosition.assign(objectsCentered.size(), 0.0f);
    for (size_t i = 0; i < objectsCentered.size(); ++i)
      if (Transform* t = objectsCentered[i].Get()) objectsInitialXPosition[i] = t->position().x;
  }
  ApplyObjectsStatus();
  if (fullScreenEnabled) onFullModeEnabled.Invoke();
  else onFullModeDisabled.Invoke();
  OnStartEndCallBack.Invoke();
}

void FullScreenGameMode::ToggleFullScreenMode() {
  fullScreenEnabled = !fullScreenEnabled;
  ApplyObjectsStatus();
  if (fullScreenEnabled) onFullModeEnabled.Invoke();
  else onFullModeDisabled.Invoke();
  // Changing the layout never stops the level clock: a clock left paused after leaving full
  // screen would keep every later result at three stars.
  if (Timer* timer = Timer::instance) timer->Resume();
}

void FullScreenGameMode::ApplyObjectsStatus() {
  for (auto& t : objectsActive)
    if (t) t->gameObject()->SetActive(fullScreenEnabled);
  for (auto& t : objectsNotActive)
    if (t) t->gameObject()->SetActive(!fullScreenEnabled);
  // A sentence needs the whole width in both layouts.
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  if (m && m->shapePrefix == "Sentence" && objectsNotActive.size() > 1 && objectsNotActive[1])
    objectsNotActive[1]->gameObject()->SetActive(false);
  AppObjectsCenteredStatus();
}

void FullScreenGameMode::AppObjectsCenteredStatus() {
  for (size_t i = 0; i < objectsCentered.size(); ++i) {
    Transform* t = objectsCentered[i].Get();
    if (!t) continue;
    Vec3 p = t->position();
    p.x = fullScreenEnabled ? 0.0f : (i < objectsInitialXPosition.size() ? objectsInitialXPosition[i] : p.x);
    t->SetPosition(p);
  }
}

}  // namespace scrivlet
