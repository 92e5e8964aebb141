#include "game/tracing/game_manager.h"

#include "game/core/common_util.h"
#include "game/core/game_mode_manager.h"
#include "game/rating/timer.h"

namespace scrivlet {

using namespace engine;

void GameManager::Awake() {
  if (!instance) instance = this;
}

void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool GameManager::Timed() { return !GameModeManager::tracingInfiniteMode; }

Color GameManager::PencilColor() const {
  const Pencil* p = currentPencil.Get();
  return p ? CommonUtil::GradientToColor(&p->color) : Color(1, 1, 1, 1);
}

void GameManager::Pause() {
  if (!isRunning) return;
  if (Timer::instance) Timer::instance->Pause();
  isRunning = false;
}

void GameManager::Resume() {
  if (Timer::instance) Timer::instance->Resume();
  isRunning = true;
}

}  // namespace scrivlet
