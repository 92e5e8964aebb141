/*
 * Swaps menu panels by fading. ActivateOnly sends every panel except its target to alpha 0 with
 * input off, then brings the target to alpha 1 with input on. Start chooses the target from the
 * static started flag and the current game mode, silently; the button handlers use the same path
 * with a click sound.
 */
#include "game/menus/canvas_changer.h"

#include "game/core/audio_sources.h"
#include "game/core/game_mode_manager.h"

namespace scrivlet {

using namespace engine;

void CanvasChanger::Start() {
  if (!started) {
    started = true;
    ActivateOnly(canvasActivities.Get(), false);
    return;
  }
  switch (GameModeManager::currentGameMode) {
    case GameMode::TRACING: ActivateOnly(canvasTracing.Get(), false); break;
    case GameMode::FOLLOWTHELINE: ActivateOnly(canvasFollowTheLineCategory.Get(), false); break;
    case GameMode::MATCHIT: ActivateOnly(canvasMatchItCategory.Get(), false); break;
    case GameMode::LETTERCONNECT: ActivateOnly(canvasLetterConnectCategory.Get(), false); break;
  }
}

void CanvasChanger::ActivateOnly(CanvasGroup* target, bool buttonClick) {
  if (buttonClick && AudioSources::instance)
    AudioSources::instance->PlaySFXClip(AudioSources::instance->buttonClickSFX, false);
  for (auto* panel : {&canvasTracing, &canvasTracingWord, &canvasActivities, &canvasFollowTheLineCategory,
                      &canvasLetterConnectCategory, &canvasMatchItCategory})
    if (panel->Get() != target) SetCanvasState(panel->Get(), false, 0, kFadeSeconds);
  SetCanvasState(target, true, 1, kFadeSeconds);
}

void CanvasChanger::SetCanvasState(CanvasGroup* canvas, bool active, float targetAlpha, float duration) {
  // An unassigned panel is skipped, so a null target fades the others out and shows nothing.
  if (!canvas) return;
  FadeCanvasGroup(canvas, targetAlpha, duration);
  // Input changes in this same call, not gradually with the fade.
  canvas->interactable = active;
  canvas->blocksRaycasts = active;
}

}  // namespace scrivlet
