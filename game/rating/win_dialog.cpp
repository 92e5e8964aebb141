/*
 * Plays the end-of-level celebration as a chain of coroutines. Show picks the trophy or the mascot
 * from the game mode and catalogue; on the mascot path it also sets visible, without which the
 * later FadeStars sequence stops before lighting a star. The routines hold the dialog through a
 * Ref and test it again after a wait before they use it, so they end quietly once it is gone. Hide
 * stops them all and puts the mascot, the trophy and the animator flags back for the next Show.
 */
#include "game/rating/win_dialog.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/scene/scene_object.h"
#include "game/core/audio_sources.h"
#include "game/core/game_mode_manager.h"
#include "game/core/shapes_manager.h"
#include "game/rating/progress.h"
#include "game/rating/timer.h"

namespace scrivlet {

using namespace engine;

namespace {

// The catalogue that typed custom words make current.
constexpr const char* kCustomWordCatalogue = "SShapesManager";

bool CustomWordActive() { return ShapesManager::shapesManagerReference == kCustomWordCatalogue; }

// The rating shown: the bar the level timer feeds.
StarsNumber BarStars() {
  Timer* timer = Timer::instance;
  Progress* bar = timer ? timer->progress.Get() : nullptr;
  // Without a timer or a bar the rating is ZERO, which lights no stars.
  return bar ? bar->starsNumber : StarsNumber::ZERO;
}

// Depth-first search that leaves out the object itself: a child's whole subtree is searched before
// its next sibling, and the first match wins.
SceneObject* FindDescendant(SceneObject* o, const std::string& name) {
  for (auto& c : o->children()) {
    if (c->name == name) return c.get();
    if (SceneObject* d = FindDescendant(c.get(), name)) return d;
  }
  return nullptr;
}

bool CurrentIsLastTracingItem(ShapesManager* m) {
  // The empty check must come first, because back() on an empty vector is undefined.
  if (!m || m->shapes.empty()) return false;
  ShapesManager::Shape* entry = m->GetCurrentShape();
  return entry && entry->ID == m->shapes.back().ID;
}

// Moves the mascot in a straight line at constant speed, with x held at 0. Rising from -1000 to 50
// over 1.5 s, it stands at -475 after 0.75 s.
Routine MovePobble(Ref<WinDialog> dialog, float fromY, float toY) {
  float elapsed = 0;
  for (;;) {
    // Tested on every pass, because the dialog or the mascot may have been destroyed while the
    // routine waited for the frame.
    if (!dialog || !dialog->Pobble) co_return;
    elapsed += Time::deltaTime;
    float t = std::clamp(elapsed / WinDialog::kPobbleSeconds, 0.0f, 1.0f);
    dialog->Pobble->SetAnchoredPosition({0, fromY + (toY - fromY) * t});
    co_await Wait::NextFrame();
    // Once elapsed has passed the duration, t was already clamped to 1 above, so the last position
    // set is exactly toY however long the final frame was.
    if (elapsed > WinDialog::kPobbleSeconds) co_return;
  }
}

// Same scheme as MovePobble, growing all three axes together from 0 to 1.
Routine ScaleTrophy(Ref<WinDialog> dialog) {
  float elapsed = 0;
  for (;;) {
    if (!dialog || !dialog->Trophy) co_return;
    elapsed += Time::deltaTime;
    float t = std::clamp(elapsed / WinDialog::kTrophySeconds, 0.0f, 1.0f);
    dialog->Trophy->SetLocalScale(Vec3(t));
    co_await Wait::NextFrame();
    if (elapsed > WinDialog::kTrophySeconds) co_return;
  }
}

Routine LightStars(Ref<WinDialog> dialog, int stars) {
  if (!dialog) co_return;
  Ref<Animator> refs[3] = {dialog->firstStarFading, dialog->secondStarFading, dialog->thirdStarFading};
  // A count of 0 skips the loop and goes straight to the mascot's stay; the second test keeps the
  // index inside refs.
  for (int i = 0; i < stars && i < 3; ++i) {
    if (AudioSources::instance) AudioSources::instance->PlayStarSFX();
    if (Animator* a = refs[i].Get()) a->SetTrigger("Running");
    // The delay falls only between stars. Three stars light at about 0, 0.5 and 1 s, and the
    // mascot starts to leave at about 2.5 s.
    if (i < stars - 1) {
      co_await Wait::Seconds(WinDialog::kStarDelay);
      if (!dialog) co_return;
    }
  }
  co_await Wait::Seconds(WinDialog::kPobbleStay);
  if (!dialog) co_return;
  co_await dialog->LerpPobbleOut();
}

// The mascot waits a moment when no stars are lit, then leaves.
Routine PobbleLeavesAlone(Ref<WinDialog> dialog) {
  co_await Wait::Seconds(WinDialog::kPobbleStay);
  if (!dialog) co_return;
  co_await dialog->LerpPobbleOut();
}

Routine FadeStarsSequence(Ref<WinDialog> dialog) {
  if (!dialog) co_return;
  auto showPobble = [&dialog] {
    if (dialog->Pobble) dialog->Pobble->gameObject()->SetActive(true);
  };
  switch (GameModeManager::currentGameMode) {
    case GameMode::TRACING: {
      ShapesManager* m = ShapesManager::GetCurrentShapesManager();
      // The last item of a catalogue got its trophy instead (sentences excepted).
      if (CurrentIsLastTracingItem(m) && m->shapeLabel != "Sentence") co_return;
      showPobble();
      if (!dialog->visible) co_return;
      int count = CustomWordActive() ? 3 : WinDialog::GetStarCount(BarStars());
      if (GameModeManager::tracingInfiniteMode) co_await PobbleLeavesAlone(dialog);
      else co_await dialog->FadeStarsAnimation(count);
      co_return;
    }
    case GameMode::FOLLOWTHELINE:
    case GameMode::LETTERCONNECT: {
      // (Their last level shows a trophy; that check comes with the activities.)
      showPobble();
      if (!dialog->visible) co_return;
      bool untimed = GameModeManager::currentGameMode == GameMode::FOLLOWTHELINE
                         ? GameModeManager::followTheLineInfiniteMode
                         : GameModeManager::letterConnectInfiniteMode;
      dialog->starsNumber = BarStars();
      // In untimed play the rating is still copied into the dialog, but no star is lit.
      if (untimed) co_await PobbleLeavesAlone(dialog);
      else co_await dialog->FadeStarsAnimation(WinDialog::GetStarCount(dialog->starsNumber));
      co_return;
    }
    case GameMode::MATCHIT: {
      showPobble();
      if (!dialog->visible) co_return;
      // Match it rates at least one star; its game reports 2 or 3 when earned.
      dialog->starsNumber = StarsNumber::ONE;
      co_await dialog->FadeStarsAnimation(1);
      co_return;
    }
  }
}

}  // namespace

void WinDialog::Start() {
  if (Pobble) {
    Pobble->SetAnchoredPosition({0, kPobbleHiddenY});
    Pobble->gameObject()->SetActive(false);
  }
  // From here on, references set by the scene are kept and only empty ones are looked up by name.
  if (!WinDialogAnimator) WinDialogAnimator = Ref<Animator>(GetComponent<Animator>());
  // "Stars" is a child of the dialog, or deeper inside its panel.
  SceneObject* stars = gameObject()->Find("Stars");
  if (!stars) stars = FindDescendant(gameObject(), "Stars");
  // If "Stars" or one of its children is missing, the field stays empty; LightStars then skips
  // that animator but still plays the sound and keeps the timing.
  auto find = [stars](Ref<Animator>& field, const char* name) {
    if (field || !stars) return;
    if (SceneObject* o = stars->Find(name)) field = Ref<Animator>(o->GetComponent<Animator>());
  };
  find(firstStarFading, "FirstStarFading");
  find(secondStarFading, "SecondStarFading");
  find(thirdStarFading, "ThirdStarFading");
  if (!levelTitle)
    if (SceneObject* o = gameObject()->Find("Level")) levelTitle = Ref<Text>(o->GetComponent<Text>());
}

void WinDialog::Show() {
  // MascotPath uses the animator without testing it and relies on this check.
  if (!WinDialogAnimator) return;
  switch (GameModeManager::currentGameMode) {
    case GameMode::TRACING: {
      SetStarContainerVisibility(!GameModeManager::tracingInfiniteMode);
      int trophy = TracingTrophyIndex();
      if (trophy < 0) MascotPath();
      else TrophyPath(static_cast<size_t>(trophy));
      break;
    }
    case GameMode::FOLLOWTHELINE:
      SetStarContainerVisibility(!GameModeManager::followTheLineInfiniteMode);
      MascotPath();
      break;
    // Match it has no untimed flag here, so the star and praise containers keep the state they
    // had.
    case GameMode::MATCHIT: MascotPath(); break;
    case GameMode::LETTERCONNECT:
      SetStarContainerVisibility(!GameModeManager::letterConnectInfiniteMode);
      MascotPath();
      break;
  }
}

int WinDialog::TracingTrophyIndex() {
  // Must come before the last-item test, so that a typed word gets the trophy wherever it stands
  // in its catalogue.
  if (CustomWordActive()) return 4;
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  // A null catalogue also leaves here, which makes m usable below.
  if (!CurrentIsLastTracingItem(m)) return -1;
  // The prefix is tested before the label, so an uppercase catalogue gives 0 whatever its label
  // says.
  if (m->shapePrefix == "Uppercase") return 0;
  if (m->shapePrefix == "Lowercase") return 1;
  if (m->shapeLabel == "Number") return 2;
  if (m->shapeLabel == "Shapes") return 3;
  return 4;
}

void WinDialog::MascotPath() {
  visible = true;
  WinDialogAnimator->SetBool("Running", true);
  StartRoutine(LerpPobbleToMid());
}

// Leaves visible false and the dialog's own animator untouched, so the star sequence does not go
// on to light stars after a trophy.
void WinDialog::TrophyPath(size_t trophy) {
  if (!Trophy) return;
  Trophy->gameObject()->SetActive(true);
  // Shrunk before the routine starts, so the trophy does not appear at full size first.
  Trophy->SetLocalScale(Vec3(0));
  StartRoutine(TrophyScale());
  // With an index past the end of Trophies, the image keeps the sprite it had.
  if (auto* image = Trophy->GetComponent<Image>())
    if (trophy < Trophies.size()) image->SetSprite(Trophies[trophy]);
}

// Also runs from OnEnable, so each reference is tested before use.
void WinDialog::Hide() {
  visible = false;
  // Stopped before the objects are switched off, so that a star sequence still waiting cannot
  // light another star or move the mascot afterwards.
  StopAllRoutines();
  if (Pobble) Pobble->gameObject()->SetActive(false);
  if (Trophy) Trophy->gameObject()->SetActive(false);
  for (Ref<Animator>* a : {&WinDialogAnimator, &firstStarFading, &secondStarFading, &thirdStarFading})
    if (Animator* anim = a->Get()) anim->SetBool("Running", false);
}

void WinDialog::SetStarContainerVisibility(bool value) {
  for (auto& o : starContainers)
    if (o) o->SetActive(value);
  // Always the opposite of the star containers, so one of the two groups is on.
  for (auto& o : praiseContainers)
    if (o) o->SetActive(!value);
}

void WinDialog::FadeStars() {
  // Does nothing while the dialog or one of its ancestors is inactive.
  if (gameObject()->activeInHierarchy()) StartRoutine(FadeStarsRoutine());
}

int WinDialog::GetStarCount(StarsNumber s) {
  switch (s) {
    case StarsNumber::ONE: return 1;
    case StarsNumber::TWO: return 2;
    case StarsNumber::THREE: return 3;
    // ZERO and any unlisted value count as no stars.
    default: return 0;
  }
}

void WinDialog::SetLevelTitle(const std::string& value) {
  // An empty title keeps the text already shown.
  if (!value.empty() && levelTitle) levelTitle->SetText(value);
}

// These wrappers hand the coroutine a Ref instead of a raw this pointer, which is what lets it
// notice a destroyed dialog after a wait.
Routine WinDialog::LerpPobbleToMid() { return MovePobble(Ref<WinDialog>(this), kPobbleHiddenY, kPobbleMidY); }
Routine WinDialog::LerpPobbleOut() { return MovePobble(Ref<WinDialog>(this), kPobbleMidY, kPobbleOutY); }
Routine WinDialog::TrophyScale() { return ScaleTrophy(Ref<WinDialog>(this)); }
Routine WinDialog::FadeStarsRoutine() { return FadeStarsSequence(Ref<WinDialog>(this)); }
Routine WinDialog::FadeStarsAnimation(int stars) { return LightStars(Ref<WinDialog>(this), stars); }

}  // namespace scrivlet
