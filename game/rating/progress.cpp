#include "game/rating/progress.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/particle_emitter.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "game/core/audio_sources.h"
#include "game/core/colors.h"
#include "game/core/dialog.h"
#include "game/core/game_mode_manager.h"
#include "game/core/shapes_manager.h"
#include "game/core/small_components.h"

namespace scrivlet {

using namespace engine;

void Progress::Awake() {
  if (!instance) instance = this;
  FindTopCanvas();
  if (!progressImage) progressImage = Ref<Image>(GetComponent<Image>());
  ResetDropFlags();
}
void Progress::FindTopCanvas() {
  // Objects of the scene wake in file order: the top canvas may still be switched off.
  if (!topCanvas)
    if (SceneObject* t = SceneManager::Find("TopCanvas", true)) topCanvas = Ref<Transform>(t->transform());
}

void Progress::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Progress::SetProgress(float t) {
  if (GameModeManager::currentGameMode == GameMode::TRACING) SetProgressTrace(t);
}

void Progress::SetProgressTrace(float t) {
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  ShapesManager::Shape* s = m ? m->GetCurrentShape() : nullptr;
  if (s) ApplyRating(t, s->starsTimePeriod);
}

float Progress::FillLengthInPixels() const {
  Camera* cam = Camera::main();
  RectTransform* rt = progressImage ? progressImage->rectTransform() : nullptr;
  if (!cam || !rt || !(cam->unitsPerPixel() > 0)) return 0;
  auto c = rt->GetWorldCorners();  // lower-left, upper-left, upper-right, lower-right
  float across = glm::length(Vec2(c[3] - c[0])), up = glm::length(Vec2(c[1] - c[0]));
  return std::max(across, up) / cam->unitsPerPixel();
}

void Progress::ShowFill(float fill, const Color& bar) {
  Image* image = progressImage.Get();
  if (!image) return;
  // The clock ticks a hundred times a second, but the bar's edge is only moved once it has
  // gone kFillStepPixels on screen: between those, leave the image alone so a level at rest
  // redraws a few times a second rather than every frame. A change of colour, a full or an
  // empty bar show at once.
  float shown = image->fillAmount();
  float pixels = FillLengthInPixels();
  bool edge = fill <= 0 || fill >= 1;
  if (!(image->color == bar) || edge || pixels <= 0 || std::abs(fill - shown) * pixels >= kFillStepPixels)
    image->SetFillAmount(fill);
  image->color = bar;
}

void Progress::ApplyRating(float t, int P) {
  int threeP = 3 * P;
  float fill = threeP > 0 ? 1 - t / static_cast<float>(threeP) : 0;
  auto show = [&](size_t i, bool on) {
    if (i < levelStars.size() && levelStars[i]) levelStars[i]->SetSprite(on ? starOn : starOff);
  };
  Color bar;
  if (t >= 0 && t <= P) {
    for (size_t i = 0; i < 3; ++i) show(i, true);
    bar = Colors::whiteColor;
    starsNumber = StarsNumber::THREE;
  } else if (t > P && t <= 2 * P) {
    show(2, false);
    bar = Colors::yellowColor;
    starsNumber = StarsNumber::TWO;
    DropThirdStar();
  } else {
    show(1, false);
    show(2, false);
    bar = Colors::redColor;
    starsNumber = StarsNumber::ONE;
    DropSecondStar();
  }
  ShowFill(fill, bar);
}

void Progress::Drop(int index) {
  if (dropedStar[index]) return;
  dropedStar[index] = true;
  size_t i = static_cast<size_t>(index);
  if (i < levelStars.size() && levelStars[i]) DropStarEffect(levelStars[i]->transform());
}

SceneObject* Progress::DropStarEffect(Transform* star) {
  if (!star) return nullptr;
  // A hidden bar (untimed play) drops nothing.
  SceneObject* bar = gameObject();
  if (bar->parent() && bar->parent()->parent() && !bar->parent()->parent()->activeSelf()) return nullptr;

  SceneObject* original = star->gameObject();
  SceneObject* clone = Instantiate(original, star->position(), Quat(1, 0, 0, 0), original->parent());
  clone->transform()->SetLocalScale(star->localScale());
  if (auto* from = dynamic_cast<RectTransform*>(star))
    if (RectTransform* to = clone->rectTransform()) {
      to->SetOffsetMin(from->offsetMin());
      to->SetOffsetMax(from->offsetMax());
    }
  FindTopCanvas();
  if (topCanvas) clone->SetParent(topCanvas->gameObject(), true);

  // Behind the reset-confirm dialog, so an open dialog covers the falling star.
  if (Dialog* dialog = coveringDialog.Get())
    if (dialog->gameObject()->parent() == clone->parent())
      clone->SetSiblingIndex(std::max(0, dialog->gameObject()->siblingIndex() - 1));

  if (auto* image = clone->GetComponent<Image>()) image->SetSprite(starOn);
  if (auto* rotate = clone->GetComponent<Rotate>()) rotate->SetEnabled(false);
  if (auto* body = clone->GetComponent<Rigidbody2D>()) {
    body->bodyType = RigidbodyType2D::Dynamic;
    body->AddForce({kDropForceX, kDropForceY});
    body->AddTorque(kDropTorque);
  }
  // The sparkle trail behind the falling star.
  if (auto* trail = clone->GetComponentInChildren<ParticleEmitter>(true)) {
    trail->gameObject()->SetActive(true);
    trail->SetEnabled(true);
    trail->emitting = true;
  }
  if (AudioSources::instance) AudioSources::instance->PlayDropStarSFX();
  clone->AddComponent<Destroy>()->time = kDropLifetime;
  return clone;
}

}  // namespace scrivlet
