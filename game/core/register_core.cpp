// The one list of this subsystem's component types and their handlers.
#include "engine/scene/registry.h"
#include "game/core/audio_sources.h"
#include "game/core/black_area.h"
#include "game/core/dialog.h"
#include "game/core/game_mode_manager.h"
#include "game/core/register_core.h"
#include "game/core/shapes_manager.h"
#include "game/core/singleton_manager.h"
#include "game/core/small_components.h"

namespace scrivlet {

using engine::ComponentRegistry;

// Scene data reaches a method through the string beside it, so a method can be renamed freely
// while its string must stay as the scenes have it. A handler's class comes from its member
// pointer, which is how Show and Hide can be registered for both Dialog and BlackArea.
void RegisterCoreComponents() {
  ComponentRegistry::Register<GameModeManager>("GameModeManager");
  ComponentRegistry::Handler("SetTracingMode", &GameModeManager::SetTracingMode);
  ComponentRegistry::Handler("SetFollowTheLineMode", &GameModeManager::SetFollowTheLineMode);
  ComponentRegistry::Handler("SetMatchItMode", &GameModeManager::SetMatchItMode);
  ComponentRegistry::Handler("SetLetterConnectMode", &GameModeManager::SetLetterConnectMode);
  // The string is SetGameMode but the method is the one taking an int: a scene passing 2 selects
  // MATCHIT.
  ComponentRegistry::Handler("SetGameMode", &GameModeManager::SetGameModeByNumber);
  ComponentRegistry::Register<SingletonManager>("SingletonManager");
  ComponentRegistry::Register<TransformScale>("TransformScale");
  // Run only sets the running flag, so scaling goes on from the present scale; Stop also puts the
  // initial scale back.
  ComponentRegistry::Handler("Run", &TransformScale::Run);
  ComponentRegistry::Handler("Stop", &TransformScale::Stop);
  ComponentRegistry::Register<Rotate>("Rotate");
  ComponentRegistry::Register<Destroy>("Destroy");
  ComponentRegistry::Register<TransformFollow2D>("TransformFollow2D");

  ComponentRegistry::Register<ShapesManager>("ShapesManager");

  ComponentRegistry::Register<AudioSources>("AudioSources");
  ComponentRegistry::Handler("PlayButtonClickSFX", &AudioSources::PlayButtonClickSFX);
  ComponentRegistry::Handler("PlayBubbleSFX", &AudioSources::PlayBubbleSFX);
  ComponentRegistry::Handler("PlayStarSFX", &AudioSources::PlayStarSFX);

  ComponentRegistry::Register<Dialog>("Dialog");
  // Bound to the forms without a parameter: a pointer to Show would still want its bool, as
  // default arguments aren't part of a member pointer.
  ComponentRegistry::Handler("Show", &Dialog::ShowDialog);
  ComponentRegistry::Handler("Hide", &Dialog::HideDialog);
  ComponentRegistry::Handler("SetActiveTrue", &Dialog::SetActiveTrue);
  ComponentRegistry::Handler("SetActiveFalse", &Dialog::SetActiveFalse);
  ComponentRegistry::Register<BlackArea>("BlackArea");
  ComponentRegistry::Handler("Show", &BlackArea::Show);
  ComponentRegistry::Handler("Hide", &BlackArea::Hide);
}

}  // namespace scrivlet
