#pragma once
// The level-complete celebration. An ordinary level: the dialog's show animation plays,
// the mascot rises into the middle, the earned stars light one after another with a
// sound, and the mascot flies out again. The last level of a catalogue: a trophy grows
// from nothing instead. The dialog reads the rating; it never stores anything.
//
// Animators are driven by the flag "Running": on the dialog's own animator it shows
// (true) or hides (false) the dialog; on each star's animator it lights that star, and
// Hide() clears it. The show animation carries the event that starts FadeStars().
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/graphic.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "game/core/stars_number.h"

namespace scrivlet {

class WinDialog : public engine::Component {
 public:
  // Mascot and trophy movements (seconds, canvas units).
  static constexpr float kPobbleSeconds = 1.5f;
  static constexpr float kPobbleHiddenY = -1000, kPobbleMidY = 50, kPobbleOutY = 1000;
  static constexpr float kTrophySeconds = 0.5f;
  static constexpr float kStarDelay = 0.5f;
  static constexpr float kPobbleStay = 1.5f;

  StarsNumber starsNumber = StarsNumber::ZERO;
  engine::Ref<engine::Animator> WinDialogAnimator;
  engine::Ref<engine::Animator> firstStarFading, secondStarFading, thirdStarFading;
  engine::Ref<engine::RectTransform> Pobble;
  engine::Ref<engine::RectTransform> Trophy;
  std::vector<engine::Asset<engine::Sprite>> Trophies;  // uppercase, lowercase, numbers, shapes, other
  engine::Ref<engine::Text> levelTitle;
  bool visible = false;
  std::vector<engine::Ref<engine::SceneObject>> starContainers;
  // Shown exactly when the star containers are not (untimed play), so a level won without
  // the clock is praised with a picture rather than an empty panel.
  std::vector<engine::Ref<engine::SceneObject>> praiseContainers;

  template <class V>
  void Fields(V& v) {
    v("WinDialogAnimator", WinDialogAnimator);
    v("firstStarFading", firstStarFading);
    v("secondStarFading", secondStarFading);
    v("thirdStarFading", thirdStarFading);
    v("Pobble", Pobble);
    v("Trophy", Trophy);
    v("Trophies", Trophies);
    v("levelTitle", levelTitle);
    v("starContainers", starContainers);
    v("praiseContainers", praiseContainers);
  }

  void Start() override;
  void OnEnable() override { Hide(); }

  void Show();
  void Hide();
  void SetStarContainerVisibility(bool value);
  // Started by the show animation's event.
  void FadeStars();
  static int GetStarCount(StarsNumber starsEnum);
  void SetLevelTitle(const std::string& value);

  // The routines, for the handlers above (each takes the dialog as a Ref).
  engine::Routine LerpPobbleToMid();
  engine::Routine LerpPobbleOut();
  engine::Routine TrophyScale();
  engine::Routine FadeStarsRoutine();
  engine::Routine FadeStarsAnimation(int stars);

  // The trophy index for the catalogue just finished (-1: not the last item: the mascot).
  static int TracingTrophyIndex();

 private:
  void MascotPath();
  void TrophyPath(size_t trophy);
};

}  // namespace scrivlet
