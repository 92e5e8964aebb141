/*
 * Turns button taps into scene loads, steps through the tracing session, dialogs and the full
 * progress reset. The handlers keep little state of their own: they reach the session, the
 * catalogues and the sounds through shared instances that can be absent, hence the null checks.
 * Level buttons branch on GameModeManager::currentGameMode, and tracing is the mode that acts.
 * Choosing a catalogue records its reference, then loads the scene that catalogue names. A full
 * reset empties the store first and then rereads it into the objects that hold copies.
 */
#include "game/menus/ui_events.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/engine.h"
#include "engine/scene/scene.h"
#include "game/core/audio_sources.h"
#include "game/core/data_manager.h"
#include "game/core/dialog.h"
#include "game/core/game_mode_manager.h"
#include "game/core/shapes_manager.h"
#include "game/menus/refusal_shake.h"
#include "game/menus/scene_loader.h"
#include "game/menus/settings.h"
#include "game/rating/progress.h"
#include "game/tracing/game_manager.h"
#include "game/tracing/pencil.h"
#include "game/tracing/shape.h"

namespace scrivlet {

using namespace engine;

namespace {

// Silent when there is no AudioSources instance, so the handlers that call it still do their work.
void Click() {
  if (AudioSources::instance) AudioSources::instance->PlayButtonClickSFX();
}

void NotBuiltYet(const std::string& what, const std::string& handler) {
  Log::Warning(what + " isn't part of the game yet: " + handler + " does nothing");
}

// Null both when the scene has no object of that name and when the object carries no Dialog, so
// callers must check the result.
Dialog* SceneDialog(const char* name) {
  SceneObject* o = SceneManager::Find(name, true);
  return o ? o->GetComponent<Dialog>() : nullptr;
}

// Scene names are spelled for the scene list, not taken from the enum: FOLLOWTHELINE gives "Follow
// the Line". A value outside the four cases gives an empty name, which LoadGameScene passes on
// unchecked.
const char* GameSceneName(GameMode mode) {
  switch (mode) {
    case GameMode::TRACING: return "Game";
    case GameMode::FOLLOWTHELINE: return "Follow the Line";
    case GameMode::MATCHIT: return "Match It";
    case GameMode::LETTERCONNECT: return "Letter Connect";
  }
  return "";
}

// The in-memory copies of what the store held: after a reset they must read as a fresh
// start too, or the next result is compared with stars that no longer exist.
void ReloadFromEmptyStore() {
  for (auto& [name, ref] : ShapesManager::shapesManagers()) {
    ShapesManager* m = ref.Get();
    if (!m) continue;
    for (auto& s : m->shapes) {
      s.starsNumber = DataManager::GetShapeStars(s.ID, m->shapePrefix);
      // The shape with ID 0 is open whatever the store says, so an emptied store still leaves one
      // to start with.
      s.isLocked = s.ID != 0 && DataManager::IsShapeLocked(s.ID, m->shapePrefix);
    }
    m->collectedStars = m->CalculateCollectedStars();
    m->SetUpTracingMode();
  }
  // The stored number is inverted: 0 turns the infinite mode on, anything else turns it off. The
  // two modes below use the same test.
  GameModeManager::tracingInfiniteMode = DataManager::LoadTracingInfiniteStatus() == 0;
  GameModeManager::letterConnectInfiniteMode = DataManager::LoadLetterConnectInfiniteStatus() == 0;
  GameModeManager::followTheLineInfiniteMode = DataManager::LoadFollowTheLineInfiniteStatus() == 0;
  if (AudioSources::instance) AudioSources::instance->SetUpVolumeValues();
  for (Settings* s : SceneManager::FindObjectsOfType<Settings>()) s->Refresh();
}

}  // namespace

void UIEvents::Awake() {
  // An instance already being destroyed counts as free, so a new scene's component can register
  // before the old one's OnDestroy has run.
  if (!instance || instance->IsDestroying()) {
    instance = this;
    LevelNavigation::current = this;
    registered_ = true;
  }
  // One finger at a time: a second finger must not steal a stroke or a button.
  Input::multiTouchEnabled = false;
  // A dialog set in the scene data wins; the lookup by name only fills an empty reference.
  if (!renewHelpBoosterDialog) renewHelpBoosterDialog = Ref<Dialog>(SceneDialog("RenewHelpBoosterDialog"));
}

void UIEvents::OnDestroy() {
  // Clears the shared pointers only if they still belong to this object. If A is being destroyed
  // when B wakes, B takes over; A's later OnDestroy finds instance == B and leaves both pointers
  // alone.
  if (registered_ && instance == this) {
    instance = nullptr;
    LevelNavigation::current = nullptr;
  }
}

void UIEvents::Load(const std::string& sceneName) { SceneLoader::Load(this, sceneName); }

// ------------------------------------------------------------------ navigation

void UIEvents::LoadGameScene(GameMode gameMode) { Load(GameSceneName(gameMode)); }

// The name must match an enum entry exactly, case included. An unknown name logs a warning and the
// current scene stays.
void UIEvents::LoadGameSceneNamed(std::string gameMode) {
  for (const EnumEntry& e : EnumEntries(static_cast<GameMode*>(nullptr)))
    if (gameMode == e.name) return LoadGameScene(static_cast<GameMode>(e.value));
  Log::Warning("LoadGameScene: no game mode called '" + gameMode + "'");
}

void UIEvents::LoadMainScene() {
  Click();
  // A custom-word session would end here; typed words aren't part of the game yet.
  Load("Main");
}

void UIEvents::LoadAlbumScene() {
  Click();
  // While a custom word is being traced the album is the typing screen; typed words aren't
  // part of the game yet, so the catalogue's album is the only road.
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  Load(m ? m->sceneName : "Album");
}

void UIEvents::LoadAlbumScene(const std::string& shapesManagerReference) {
  Click();
  if (shapesManagerReference.empty()) {
    Log::Error("Empty Shapes Manager Reference in the Button Component");
    return;
  }
  auto& all = ShapesManager::shapesManagers();
  auto it = all.find(shapesManagerReference);
  // Covers an unknown key as well as a catalogue that was registered but no longer exists.
  if (it == all.end() || !it->second) {
    Log::Warning("No catalogue is registered as '" + shapesManagerReference + "' (not part of the game yet?)");
    return;
  }
  // Set only once the lookup has succeeded, so a bad key leaves the previous choice in place.
  ShapesManager::shapesManagerReference = shapesManagerReference;
  Load(it->second->sceneName);
}

void UIEvents::LoadSettingsScene() {
  Click();
  Load("Settings");
}

void UIEvents::LoadUserInputScene() { Load("UserInput"); }

void UIEvents::LoadLineCategory(const std::string& category) {
  NotBuiltYet("Follow the line", "LoadLineCategory(" + category + ")");
}

void UIEvents::LoadLetterConnectCategory(const std::string& category) {
  NotBuiltYet("Letter connect", "LoadLetterConnectCategory(" + category + ")");
}

void UIEvents::LoadMatchIt(const std::string& category) { NotBuiltYet("Match it", "LoadMatchIt(" + category + ")"); }

void UIEvents::LoadMatchItBack() { NotBuiltYet("Match it", "LoadMatchItBack"); }

// ------------------------------------------------------------------ level buttons

void UIEvents::NextClickEvent() {
  switch (GameModeManager::currentGameMode) {
    case GameMode::TRACING:
      if (GameManager* gm = GameManager::instance) {
        gm->StopAutoNext();
        // Read before NextShape, which may change this shared index; the comparison below needs
        // the old value.
        int before = ShapesManager::Shape::selectedShapeID;
        gm->NextShape();
        // Stayed put before the last item: the next one is locked. The session played the
        // locked sound; the arrow shakes.
        const ShapesManager* m = ShapesManager::GetCurrentShapesManager();
        // With 26 shapes, staying at 4 shakes the arrow, while staying at 25 does not, since 25 <
        // 25 is false. The cast keeps the subtraction signed: an empty catalogue gives -1 rather
        // than a huge unsigned number.
        if (m && ShapesManager::Shape::selectedShapeID == before && before < static_cast<int>(m->shapes.size()) - 1)
          RefusalShake::Shake(SceneManager::Find("NextButton"));
      }
      break;
    case GameMode::FOLLOWTHELINE: NotBuiltYet("Follow the line", "NextClickEvent"); break;
    case GameMode::LETTERCONNECT: NotBuiltYet("Letter connect", "NextClickEvent"); break;
    case GameMode::MATCHIT: break;
  }
}

void UIEvents::PreviousClickEvent() {
  switch (GameModeManager::currentGameMode) {
    case GameMode::TRACING:
      if (GameManager* gm = GameManager::instance) gm->PreviousShape();
      break;
    case GameMode::FOLLOWTHELINE: NotBuiltYet("Follow the line", "PreviousClickEvent"); break;
    case GameMode::LETTERCONNECT: NotBuiltYet("Letter connect", "PreviousClickEvent"); break;
    case GameMode::MATCHIT: break;
  }
}

void UIEvents::RefuseTap(SceneObject* tapped) { RefusalShake::Refuse(tapped); }

void UIEvents::SpeechClickEvent() {
  if (GameManager* gm = GameManager::instance) gm->Spell();
}

// A completed shape is reset at once, without a question. Otherwise the session is disabled before
// the dialog opens, and the scene's own dialog is preferred to the one the session refers to.
void UIEvents::ResetShape() {
  GameManager* gm = GameManager::instance;
  if (!gm || !gm->shape) return;
  if (gm->shape->completed) {
    gm->ResetShape();
    return;
  }
  gm->DisableGameManager();
  Dialog* dialog = SceneDialog("ResetShapeConfirmDialog");
  if (!dialog) dialog = gm->resetConfirmDialog.Get();
  if (dialog) dialog->Show(false);
  else gm->EnableGameManager();  // no dialog to answer: don't leave the session frozen
}

// Resets without asking, whether or not the shape is completed. The drop flags are cleared even
// when no tracing session exists.
void UIEvents::ResetShapeClickEvent() {
  if (GameManager* gm = GameManager::instance) gm->ResetShape();
  if (Progress::instance) Progress::instance->ResetDropFlags();
}

void UIEvents::HelpUserBoosterClick(SceneObject* booster) {
  if (!booster) return;
  NotBuiltYet("The help booster", "HelpUserBoosterClick");
}

void UIEvents::ShowRenewHelpBoosterDialog() {
  if (renewHelpBoosterDialog) renewHelpBoosterDialog->Show(true);
}

void UIEvents::RenewHelpBooster(SceneObject* booster) {
  if (!booster) return;
  NotBuiltYet("The help booster", "RenewHelpBooster");
}

// The old pencil is deselected before the new one is selected at the end, so tapping the pencil
// already in use leaves it selected. The other modes return early and never reach that selection.
void UIEvents::PencilClickEvent(Pencil* pencil) {
  if (!pencil) return;
  switch (GameModeManager::currentGameMode) {
    case GameMode::TRACING: {
      GameManager* gm = GameManager::instance;
      if (!gm) return;
      if (Pencil* current = gm->currentPencil.Get()) {
        current->DisableSelection();
        gm->currentPencil = Ref<Pencil>(pencil);
        // Called after currentPencil is replaced, so the session already holds the new pencil.
        gm->SetShapeOrderColor();
      }
      break;
    }
    case GameMode::FOLLOWTHELINE: return NotBuiltYet("Follow the line", "PencilClickEvent");
    case GameMode::MATCHIT: return NotBuiltYet("Match it", "PencilClickEvent");
    case GameMode::LETTERCONNECT: return NotBuiltYet("Letter connect", "PencilClickEvent");
  }
  pencil->EnableSelection();
}

// An object without a Pencil becomes null here, which PencilClickEvent ignores.
void UIEvents::PencilClicked(SceneObject* pencil) { PencilClickEvent(pencil ? pencil->GetComponent<Pencil>() : nullptr); }

// ------------------------------------------------------------------ grown-ups' buttons

void UIEvents::ShowResetGameDialog() {
  // Only opens the question; ResetGame erases without asking. With no dialog in the scene nothing
  // is erased.
  if (Dialog* d = SceneDialog("ResetGameConfirmDialog")) d->Show(true);
  else Log::Warning("ShowResetGameDialog: this screen has no ResetGameConfirmDialog");
}

void UIEvents::ResetGame() {
  // Stays in scope until the function ends, so the volumes that Settings::Refresh writes back
  // during the reload fall within the batch too.
  DataManager::Batch oneCommit;  // the reset is on disk before the parent sees an empty album
  DataManager::ResetGame();
  // Must follow the reset: it copies whatever the store holds at that moment into the catalogues,
  // mode flags and settings.
  ReloadFromEmptyStore();
}

void UIEvents::LeaveApp() {
  Click();
  Engine::Quit();
}

void UIEvents::PlayButtonClick() { Click(); }

// ------------------------------------------------------------------ grid album

void UIEvents::PointerButtonEvent(SceneObject*) { NotBuiltYet("The shapes table", "PointerButtonEvent"); }

void UIEvents::AlbumShapeEvent(SceneObject*) { NotBuiltYet("The shapes table", "AlbumShapeEvent"); }

}  // namespace scrivlet
