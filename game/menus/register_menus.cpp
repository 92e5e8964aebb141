// The one list of this subsystem's component types and their handlers.
#include "engine/scene/registry.h"
#include "game/core/dialog.h"  // UIEvents holds one
#include "game/menus/canvas_changer.h"
#include "game/menus/escape_event.h"
#include "game/menus/full_screen_game_mode.h"
#include "game/menus/logo.h"
#include "game/menus/refusal_shake.h"
#include "game/menus/register_menus.h"
#include "game/menus/scene_loader.h"
#include "game/menus/screen_shape_layout.h"
#include "game/menus/settings.h"
#include "game/menus/ui_events.h"

namespace scrivlet {

using engine::ComponentRegistry;

// Each block registers a type and then its handlers. Type and handler names are plain strings that
// scenes refer to, so a method can be renamed freely in code as long as its string here stays the
// same.
void RegisterMenuComponents() {
  using R = ComponentRegistry;
  // No handlers are listed for this type: scene changes are started from code, through its static
  // Load.
  R::Register<SceneLoader>("SceneLoader");

  R::Register<UIEvents>("UIEvents");
  // The scene-side name differs from the method's: a button authored with LoadGameScene reaches
  // LoadGameSceneNamed. Both spellings matter, one to the scenes and one to the compiler.
  R::Handler("LoadGameScene", &UIEvents::LoadGameSceneNamed);
  R::Handler("LoadMainScene", &UIEvents::LoadMainScene);
  // The cast picks the overload without parameters; the bare method name would not tell the
  // compiler which one is meant.
  R::Handler("LoadAlbumScene", static_cast<void (UIEvents::*)()>(&UIEvents::LoadAlbumScene));
  // This has its own string and its own method, so a scene can ask for either album handler
  // without relying on overloads.
  R::Handler("LoadAlbumSceneOf", &UIEvents::LoadAlbumSceneOf);
  R::Handler("LoadSettingsScene", &UIEvents::LoadSettingsScene);
  R::Handler("LoadUserInputScene", &UIEvents::LoadUserInputScene);
  R::Handler("LoadLineCategory", &UIEvents::LoadLineCategory);
  R::Handler("LoadLetterConnectCategory", &UIEvents::LoadLetterConnectCategory);
  R::Handler("LoadMatchIt", &UIEvents::LoadMatchIt);
  R::Handler("LoadMatchItBack", &UIEvents::LoadMatchItBack);
  R::Handler("NextClickEvent", &UIEvents::NextClickEvent);
  R::Handler("PreviousClickEvent", &UIEvents::PreviousClickEvent);
  R::Handler("SpeechClickEvent", &UIEvents::SpeechClickEvent);
  R::Handler("ResetShape", &UIEvents::ResetShape);
  R::Handler("ResetShapeClickEvent", &UIEvents::ResetShapeClickEvent);
  R::Handler("HelpUserBoosterClick", &UIEvents::HelpUserBoosterClick);
  R::Handler("ShowRenewHelpBoosterDialog", &UIEvents::ShowRenewHelpBoosterDialog);
  R::Handler("RenewHelpBooster", &UIEvents::RenewHelpBooster);
  // Another pair whose names differ: scenes say PencilClickEvent, the method is PencilClicked.
  R::Handler("PencilClickEvent", &UIEvents::PencilClicked);
  R::Handler("RefuseTap", &UIEvents::RefuseTap);
  R::Handler("ShowResetGameDialog", &UIEvents::ShowResetGameDialog);
  R::Handler("ResetGame", &UIEvents::ResetGame);
  R::Handler("LeaveApp", &UIEvents::LeaveApp);
  R::Handler("PlayButtonClick", &UIEvents::PlayButtonClick);
  R::Handler("PointerButtonEvent", &UIEvents::PointerButtonEvent);
  R::Handler("AlbumShapeEvent", &UIEvents::AlbumShapeEvent);

  // Each of these handlers leads to its own canvas change, so the choice of screen lies in the
  // handler name a button holds.
  R::Register<CanvasChanger>("CanvasChanger");
  R::Handler("CanvasChangeToTracing", &CanvasChanger::CanvasChangeToTracing);
  R::Handler("CanvasChangeToTracingWord", &CanvasChanger::CanvasChangeToTracingWord);
  R::Handler("CanvasChangeToActivities", &CanvasChanger::CanvasChangeToActivities);
  R::Handler("CanvasChangeToFollowTheLineCategory", &CanvasChanger::CanvasChangeToFollowTheLineCategory);
  R::Handler("CanvasChangeToLetterConnectCategory", &CanvasChanger::CanvasChangeToLetterConnectCategory);
  R::Handler("CanvasChangeToMatchItCategory", &CanvasChanger::CanvasChangeToMatchItCategory);

  R::Register<EscapeEvent>("EscapeEvent");
  R::Handler("OnEscapeClick", &EscapeEvent::OnEscapeClick);
  R::Register<Logo>("Logo");
  R::Handler("LoadScene", &Logo::LoadScene);
  R::Register<FullScreenGameMode>("FullScreenGameMode");
  R::Handler("ToggleFullScreenMode", &FullScreenGameMode::ToggleFullScreenMode);

  // This type and the next need no handlers. The layout works from Awake and Update, and the shake
  // is started by code, which adds the component to a tapped object when it is missing.
  R::Register<ScreenShapeLayout>("ScreenShapeLayout");
  R::Register<RefusalShake>("RefusalShake");

  R::Register<Settings>("Settings");
  R::Handler("OnMusicSliderChange", &Settings::OnMusicSliderChange);
  R::Handler("OnSFXSliderChange", &Settings::OnSFXSliderChange);
  R::Handler("ToggleTracinggModeChange", &Settings::ToggleTracinggModeChange);
}

}  // namespace scrivlet
