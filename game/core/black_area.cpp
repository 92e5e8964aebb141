/*
 * Switches the shared backdrop's object on and off and drives its animator. The first live one to
 * wake becomes the instance and starts hidden; without an animator Show does nothing, while Hide
 * still deactivates the object.
 */
#include "game/core/black_area.h"

#include "engine/scene/scene_object.h"

namespace scrivlet {

using namespace engine;

void BlackArea::Awake() {
  if (!instance || instance->IsDestroying()) {
    instance = this;
    registered_ = true;
  }
  if (!blackAreaAnimator) blackAreaAnimator = Ref<Animator>(GetComponent<Animator>());
  gameObject()->SetActive(false);
}

void BlackArea::OnDestroy() {
  if (registered_ && instance == this) instance = nullptr;
}

void BlackArea::Show() {
  if (!blackAreaAnimator) return;
  gameObject()->SetActive(true);
  blackAreaAnimator->SetTrigger("Running");
}

void BlackArea::Hide() {
  if (blackAreaAnimator) blackAreaAnimator->SetBool("Running", false);
  gameObject()->SetActive(false);
}

}  // namespace scrivlet
