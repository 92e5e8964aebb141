/*
 * Deactivates a dialog's object, with an optional click that sounds only if it was showing.
 */
#include "game/menus/dialog.h"

#include "game/menus/audio_sources.h"

namespace scrivlet {

void Dialog::Hide(bool playClickSound) {
  if (playClickSound && visible() && AudioSources::instance) AudioSources::instance->PlayButtonClickSFX();
  gameObject()->SetActive(false);
}

}  // namespace scrivlet
