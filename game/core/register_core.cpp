// The one list of this subsystem's component types and their handlers.
#include "engine/scene/registry.h"
#include "game/core/game_mode_manager.h"
#include "game/core/singleton_manager.h"
#include "game/core/small_components.h"
#include "game/register.h"

namespace scrivlet {

using engine::ComponentRegistry;

void RegisterCoreComponents() {
  ComponentRegistry::Register<GameModeManager>("GameModeManager");
  ComponentRegistry::Handler("SetTracingMode", &GameModeManager::SetTracingMode);
  ComponentRegistry::Handler("SetFollowTheLineMode", &GameModeManager::SetFollowTheLineMode);
  ComponentRegistry::Handler("SetMatchItMode", &GameModeManager::SetMatchItMode);
  ComponentRegistry::Handler("SetLetterConnectMode", &GameModeManager::SetLetterConnectMode);
  ComponentRegistry::Handler("SetGameMode", &GameModeManager::SetGameModeByNumber);
  ComponentRegistry::Register<SingletonManager>("SingletonManager");
  ComponentRegistry::Register<TransformScale>("TransformScale");
  ComponentRegistry::Handler("Run", &TransformScale::Run);
  ComponentRegistry::Handler("Stop", &TransformScale::Stop);
  ComponentRegistry::Register<Rotate>("Rotate");
  ComponentRegistry::Register<Destroy>("Destroy");
  ComponentRegistry::Register<TransformFollow2D>("TransformFollow2D");
}

}  // namespace scrivlet
