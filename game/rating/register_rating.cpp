// The one list of this subsystem's component types and their handlers.
#include "engine/scene/registry.h"
#include "game/rating/timer.h"
#include "game/rating/win_dialog.h"
#include "game/register.h"

namespace scrivlet {

using engine::ComponentRegistry;

void RegisterRatingComponents() {
  ComponentRegistry::Register<Timer>("Timer");
  ComponentRegistry::Register<Progress>("Progress");
  ComponentRegistry::Register<WinDialog>("WinDialog");
}

}  // namespace scrivlet
