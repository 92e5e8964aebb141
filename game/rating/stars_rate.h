#pragma once
// The three-star display of an album button. On a level's button it shows the stars the
// album writes into `starsRate`; on a category button it computes the category's average
// rating itself (a tracing catalogue named by `shapesManagerReference`, or an activity's
// category). It only reads ratings.
#include <string>
#include <vector>

#include "engine/render/graphic.h"
#include "engine/render/sprite.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "game/core/game_mode.h"

namespace scrivlet {

class StarsRate : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Image>> stars;  // left to right
  engine::Asset<engine::Sprite> starOn, starOff;
  // TRACING: a catalogue's object name, or "" on a single level's button (then starsRate
  // is whatever the album stored). Other modes: a category name.
  std::string shapesManagerReference;
  GameMode categoryGameMode = GameMode::TRACING;
  int starsRate = 0;

  template <class V>
  void Fields(V& v) {
    v("stars", stars);
    v("starOn", starOn);
    v("starOff", starOff);
    v("shapesManagerReference", shapesManagerReference);
    v("categoryGameMode", categoryGameMode);
    v("starsRate", starsRate);
  }

  void Start() override { SetupStars(); }

  // Recomputes starsRate for the category (if this display shows one), then shows it.
  void SetupStars();
  // Shows `starsRate`: 0, 1 or 2 stars full; anything else (3, or out of range) three.
  void ShowStars();
  // Greys every star: a locked level's display.
  void disableStars();
};

}  // namespace scrivlet
