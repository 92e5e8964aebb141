#pragma once
// The game's entry points, called by the app once the engine is up.
#include <string>
#include <string_view>

namespace scrivlet {

// The one list of the game's component types.
void RegisterGameComponents();
// Registers the game and opens its first screen; `trace` ("Catalogue:index") jumps straight
// to a tracing item. False, with `error` saying why, when `trace` names no item (then
// nothing is opened).
bool StartGame(const std::string& trace, std::string* error = nullptr);

// Reads "Catalogue:index" (a tracing catalogue's name, a decimal index of 0 or more).
// Needs no engine: the command line checks the form before anything starts. False, with
// `error` saying why, when malformed.
bool ParseTracingItem(std::string_view trace, std::string& catalogue, int& index, std::string& error);
// Makes "Catalogue:index" the current tracing item. Needs the catalogues (registered with
// the game's components), so that an index past the catalogue's end is refused too.
// False (logged, and said in `error`) when it names no item.
bool SelectTracingItem(const std::string& trace, std::string* error = nullptr);

}  // namespace scrivlet
