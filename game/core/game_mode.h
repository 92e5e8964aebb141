/*
 * Gives the four activities the fixed numbers that authored buttons pass to SetGameModeByNumber.
 */
#pragma once
#include "engine/scene/fields.h"

namespace scrivlet {

enum class GameMode { TRACING = 0, FOLLOWTHELINE = 1, MATCHIT = 2, LETTERCONNECT = 3 };
SCRIVLET_ENUM(GameMode, {"TRACING", 0}, {"FOLLOWTHELINE", 1}, {"MATCHIT", 2}, {"LETTERCONNECT", 3})

}  // namespace scrivlet
