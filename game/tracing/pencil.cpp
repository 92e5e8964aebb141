/*
 * Keeps one pencil selected at a time. A click runs Select, which takes the highlight off the
 * level's former pencil, stores this one in GameManager and recolours the item counter to match.
 */
#include "game/tracing/pencil.h"

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "game/core/game_mode_manager.h"
#include "game/tracing/game_manager.h"

namespace scrivlet {

using namespace engine;

void Pencil::Start() {
  if (auto* b = GetComponent<Button>()) {
    // The listener checks its Ref, so a click after the pencil is gone does nothing.
    Ref<Pencil> self(this);
    b->onClick.AddListener([self] {
      if (self) self->Select();
    });
  }
}

void Pencil::OnEnable() {
  // Restores the highlight when the level's current pencil is shown again.
  if (GameModeManager::currentGameMode == GameMode::TRACING && GameManager::instance &&
      GameManager::instance->currentPencil.Get() == this)
    EnableSelection();
}

void Pencil::EnableSelection() {
  if (auto* a = GetComponent<Animator>()) a->SetBool("RunScale", true);
}
void Pencil::DisableSelection() {
  if (auto* a = GetComponent<Animator>()) a->SetBool("RunScale", false);
}

void Pencil::Select() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  if (Pencil* old = gm->currentPencil.Get(); old && old != this) old->DisableSelection();
  gm->currentPencil = Ref<Pencil>(this);
  EnableSelection();
  gm->SetShapeOrderColor();
}

}  // namespace scrivlet
