#pragma once
// The button handlers of a screen: navigation between scenes, next / previous / reset of a
// level, help, the reset of all progress and leaving the app. One per scene (the first one
// registers as `instance`; a later one still works when its own buttons call it).
//
// Handlers of activities that are not part of the game yet (follow the line, letter
// connect, match it, custom words, the help booster, the grid album) log a warning and do
// nothing, so a button authored for them is harmless.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/scene_object.h"
#include "game/core/game_mode.h"
#include "game/core/level_navigation.h"

namespace scrivlet {

class Dialog;
class Pencil;

class UIEvents : public engine::Component, public LevelNavigation {
 public:
  static inline UIEvents* instance = nullptr;

  engine::Ref<Dialog> renewHelpBoosterDialog;
  // Run when the help-renewal advertisement completes.
  engine::Event helpRenewEvent;

  template <class V>
  void Fields(V& v) {
    v("renewHelpBoosterDialog", renewHelpBoosterDialog);
  }

  void Awake() override;
  void OnDestroy() override;

  // Navigation.
  void LoadGameScene(GameMode gameMode);
  void LoadMainScene();
  void LoadAlbumScene() override;
  void LoadAlbumScene(const std::string& shapesManagerReference);
  void LoadSettingsScene();
  void LoadUserInputScene();
  void LoadLineCategory(const std::string& category);
  void LoadLetterConnectCategory(const std::string& category);
  void LoadMatchIt(const std::string& category);
  void LoadMatchItBack();

  // Level buttons.
  void NextClickEvent() override;
  void PreviousClickEvent();
  void SpeechClickEvent();
  void ResetShape();
  void ResetShapeClickEvent();
  void HelpUserBoosterClick(engine::SceneObject* booster);
  void ShowRenewHelpBoosterDialog();
  void RenewHelpBooster(engine::SceneObject* booster);
  void PencilClickEvent(Pencil* pencil);

  // Grown-ups' buttons.
  void ShowResetGameDialog();
  void ResetGame();
  void LeaveApp();
  void PlayButtonClick();

  // The grid album's buttons.
  void PointerButtonEvent(engine::SceneObject* pointer);
  void AlbumShapeEvent(engine::SceneObject* tableShape);

  // Authored-data forms of the handlers above (names, not enum values or components).
  void LoadGameSceneNamed(std::string gameMode);
  void LoadAlbumSceneOf(std::string shapesManagerReference) { LoadAlbumScene(shapesManagerReference); }
  void PencilClicked(engine::SceneObject* pencil);
  // A card that can't be played yet (an activity still to come): the locked sound and a
  // shake of the card, so the tap is not met with silence.
  void RefuseTap(engine::SceneObject* tapped);

 private:
  void Load(const std::string& sceneName);
  bool registered_ = false;
};

}  // namespace scrivlet
