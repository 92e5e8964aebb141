#include "game/core/game_mode_manager.h"

#include "game/core/data_manager.h"

namespace scrivlet {

void GameModeManager::Awake() {
  // 1 (and anything but 0) is timed; 0 is untimed.
  tracingInfiniteMode = DataManager::LoadTracingInfiniteStatus() == 0;
  letterConnectInfiniteMode = DataManager::LoadLetterConnectInfiniteStatus() == 0;
  followTheLineInfiniteMode = DataManager::LoadFollowTheLineInfiniteStatus() == 0;
}

}  // namespace scrivlet
