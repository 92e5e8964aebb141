/*
 * Polls the escape key each frame and spends a press on the first step that applies: hide the open
 * dialogs, press the back button that can be tapped, or invoke escapeEvent.
 */
#include "game/menus/escape_event.h"

#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas_group.h"
#include "game/core/dialog.h"
#include "game/tracing/game_manager.h"

namespace scrivlet {

using namespace engine;

void EscapeEvent::Update() {
  if (Input::GetKeyDown(Key::Escape)) OnEscapeClick();
}

void EscapeEvent::OnEscapeClick() {
  if (HideVisibleDialogs()) return;
  if (Button* back = VisibleBackButton()) back->Press();
  else escapeEvent.Invoke();
}

Button* EscapeEvent::VisibleBackButton() const {
  for (const Ref<Button>& r : backButtons) {
    Button* b = r.Get();
    if (!b || !b->enabled() || !b->gameObject()->activeInHierarchy() || !b->IsInteractable()) continue;
    // A button's own flags can all be on while a canvas group around it refuses input, so the
    // groups are asked separately.
    if (!CanvasGroup::AllowsInteraction(b->gameObject())) continue;
    return b;
  }
  return nullptr;
}

bool EscapeEvent::HideVisibleDialogs() {
  bool hidden = false;
  for (Dialog* d : SceneManager::FindObjectsOfType<Dialog>()) {
    if (!d->visible) continue;
    // These two froze the tracing session while they were open.
    const std::string& name = d->gameObject()->name;
    if ((name == "ResetShapeConfirmDialog" || name == "RenewHelpBoosterDialog") && GameManager::instance)
      GameManager::instance->Resume();
    // Asks for the click sound, which Hide plays before it deactivates the dialog.
    d->Hide(true);
    hidden = true;
  }
  return hidden;
}

}  // namespace scrivlet
