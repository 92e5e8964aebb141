/*
 * Turns a star count into full and empty sprites. On start, a display that names a tracing
 * catalogue first fetches that catalogue's rating, while one with an empty name draws the count
 * already in starsRate. If no rating can be had, SetupStars returns before drawing.
 */
#include "game/rating/stars_rate.h"

#include "engine/core/log.h"
#include "game/core/shapes_manager.h"

namespace scrivlet {

using namespace engine;

void StarsRate::SetupStars() {
  switch (categoryGameMode) {
    case GameMode::TRACING:
      if (!shapesManagerReference.empty()) {
        auto& all = ShapesManager::shapesManagers();
        auto it = all.find(shapesManagerReference);
        if (it == all.end() || !it->second) {
          // The display keeps what it showed rather than claim zero stars.
          Log::Warning("StarsRate: no shape catalogue named " + shapesManagerReference);
          return;
        }
        starsRate = it->second->GetStarsRate();
      }
      break;
    case GameMode::FOLLOWTHELINE:
    case GameMode::MATCHIT:
    case GameMode::LETTERCONNECT:
      // The activity catalogues that own these averages don't exist yet.
      Log::Warning("StarsRate: no category ratings for this activity yet");
      return;
  }
  ShowStars();
}

void StarsRate::ShowStars() {
  // A negative count also ends up as three: -1 fails all three tests.
  int full = starsRate == 0 ? 0 : starsRate == 1 ? 1 : starsRate == 2 ? 2 : 3;
  for (size_t i = 0; i < stars.size(); ++i)
    if (Image* star = stars[i].Get()) star->SetSprite(static_cast<int>(i) < full ? starOn : starOff);
}

void StarsRate::disableStars() {
  // Only the tint changes, and ShowStars sets only sprites, so a later SetupStars does not bring
  // the colour back.
  for (auto& s : stars)
    if (Image* star = s.Get()) star->SetColor({0.5f, 0.5f, 0.5f, 1});
}

}  // namespace scrivlet
