#pragma once
// The game's entry points, called by the app once the engine is up.
#include <string>

namespace scrivlet {

// The one list of the game's component types.
void RegisterGameComponents();
// Registers the game and opens its first screen; `trace` ("Catalogue:index") jumps straight
// to a tracing item.
void StartGame(const std::string& trace);
// Makes "Catalogue:index" the current tracing item; false (logged) when malformed.
bool SelectTracingItem(const std::string& trace);

}  // namespace scrivlet
