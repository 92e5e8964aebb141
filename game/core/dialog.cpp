#include "game/core/dialog.h"

#include "engine/scene/scene_object.h"
#include "game/core/audio_sources.h"
#include "game/core/black_area.h"

namespace scrivlet {

using namespace engine;

void Dialog::Awake() {
  if (!animator) animator = Ref<Animator>(GetComponent<Animator>());
}

void Dialog::Start() {
  if (!animator) animator = Ref<Animator>(GetComponent<Animator>());
}

void Dialog::Show(bool) {
  gameObject()->SetActive(true);
  if (BlackArea::instance) BlackArea::instance->Show();
  if (Animator* a = animator.Get()) {
    a->SetBool("Off", false);
    a->SetTrigger("On");
  }
  visible = true;
}

void Dialog::Hide(bool playClickSFX) {
  // A click for a dialog nobody saw close would only be noise (levels hide their dialogs
  // each time they start).
  if (playClickSFX && visible && AudioSources::instance)
    AudioSources::instance->PlaySFXClip(AudioSources::instance->buttonClickSFX, false);
  if (BlackArea::instance) BlackArea::instance->Hide();
  if (Animator* a = animator.Get()) {
    a->SetBool("On", false);
    a->SetTrigger("Off");
  }
  // Without a closing animation to switch it off, the dialog goes at once.
  if (!animator || !animator->isActiveAndEnabled()) gameObject()->SetActive(false);
  visible = false;
}

void Dialog::SetActiveTrue() { gameObject()->SetActive(true); }
void Dialog::SetActiveFalse() { gameObject()->SetActive(false); }

}  // namespace scrivlet
