#include "game/game.h"

namespace scrivlet {

void RegisterGameComponents() {}

void StartGame(const std::string& trace) { RegisterGameComponents(); }

}  // namespace scrivlet
