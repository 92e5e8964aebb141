#pragma once
// Which activity the player is in, and which activities are played untimed. Process-wide:
// nothing else carries state from one screen to the next. The untimed flags are reloaded
// from the store whenever a GameModeManager is created; the activities' timed-mode
// switches flip them and store them at once.
#include "engine/scene/component.h"
#include "game/core/game_mode.h"

namespace scrivlet {

class GameModeManager : public engine::Component {
 public:
  static inline GameMode currentGameMode = GameMode::TRACING;
  static inline bool tracingInfiniteMode = false;
  static inline bool letterConnectInfiniteMode = false;
  static inline bool followTheLineInfiniteMode = false;

  void Awake() override;

  void SetGameMode(GameMode mode) { currentGameMode = mode; }
  void SetTracingMode() { currentGameMode = GameMode::TRACING; }
  void SetFollowTheLineMode() { currentGameMode = GameMode::FOLLOWTHELINE; }
  void SetMatchItMode() { currentGameMode = GameMode::MATCHIT; }
  void SetLetterConnectMode() { currentGameMode = GameMode::LETTERCONNECT; }
  // Authored buttons pass the mode as a number.
  void SetGameModeByNumber(int mode) { currentGameMode = static_cast<GameMode>(mode); }
};

}  // namespace scrivlet
