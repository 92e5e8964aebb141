#pragma once
#include "engine/scene/fields.h"

namespace scrivlet {

// The star count of a level; a stored 0 means not yet completed.
enum class StarsNumber { ZERO = 0, ONE = 1, TWO = 2, THREE = 3 };
SCRIVLET_ENUM(StarsNumber, {"ZERO", 0}, {"ONE", 1}, {"TWO", 2}, {"THREE", 3})

}  // namespace scrivlet
