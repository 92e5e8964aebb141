#pragma once
// The star bar at the top of a timed level: three stars and a draining bar. It decides the
// current rating from the elapsed time and the level's star period, and each star lost
// falls off the bar (once per run) as a small physics effect.
#include <vector>

#include "engine/render/graphic.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "game/core/stars_number.h"

namespace scrivlet {

class Dialog;

class Progress : public engine::Component {
 public:
  static inline Progress* instance = nullptr;

  // The push a falling star gets, and how long it lives.
  static constexpr float kDropForceX = 150, kDropForceY = 60, kDropTorque = 360;
  static constexpr float kDropLifetime = 3;
  // How far (in screen pixels) the bar's edge must have moved before it is redrawn.
  // Two: the drain still looks smooth, at half the redraws of a level at rest.
  static constexpr float kFillStepPixels = 2;

  engine::Asset<engine::Sprite> starOff, starOn;
  bool dropedStar[3] = {false, false, false};
  std::vector<engine::Ref<engine::Image>> levelStars;
  engine::Ref<engine::Image> progressImage;
  StarsNumber starsNumber = StarsNumber::THREE;
  engine::Ref<engine::Transform> topCanvas;
  // Run-time: the dialog a falling star stays behind when both share a parent (the level's
  // reset question; the level sets it).
  engine::Ref<Dialog> coveringDialog;

  template <class V>
  void Fields(V& v) {
    v("starOff", starOff);
    v("starOn", starOn);
    v("levelStars", levelStars);
    v("progressImage", progressImage);
    v("topCanvas", topCanvas);
  }

  void Awake() override;
  void OnDestroy() override;
  void SetProgress(float currentTime);
  void SetProgressTrace(float currentTime);
  // The rating step for a star period of `period` seconds.
  void ApplyRating(float currentTime, int period);
  void DropThirdStar() { Drop(2); }
  void DropSecondStar() { Drop(1); }
  void DropFirstStar() { Drop(0); }
  void ResetDropFlags() { dropedStar[0] = dropedStar[1] = dropedStar[2] = false; }
  // Sends a copy of `star` tumbling off the bar; returns the copy (null when nothing fell).
  engine::SceneObject* DropStarEffect(engine::Transform* star);

 private:
  void Drop(int index);
  // The fill bar's length on screen, along its longer side (0 when it is not on screen).
  float FillLengthInPixels() const;
  void ShowFill(float fill, const engine::Color& bar);
  void FindTopCanvas();
};

}  // namespace scrivlet
