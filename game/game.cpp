#include "game/game.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/core/game_mode_manager.h"
#include "game/core/register_core.h"
#include "game/core/shapes_manager.h"
#include "game/menus/register_menus.h"
#include "game/rating/register_rating.h"
#include "game/tracing/register_tracing.h"

namespace scrivlet {

void RegisterGameComponents() {
  RegisterCoreComponents();
  RegisterTracingComponents();
  RegisterRatingComponents();
  RegisterMenuComponents();
  RegisterAlbumComponents();
}

bool SelectTracingItem(const std::string& trace) {
  size_t colon = trace.find(':');
  int index = 0;
  if (colon == std::string::npos ||
      std::from_chars(trace.data() + colon + 1, trace.data() + trace.size(), index).ec != std::errc() || index < 0) {
    engine::Log::Error("--trace needs CATALOGUE:INDEX, e.g. Uppercase:0");
    return false;
  }
  ShapesManager::shapesManagerReference = trace.substr(0, colon);
  ShapesManager::Shape::selectedShapeID = index;
  GameModeManager::currentGameMode = GameMode::TRACING;
  return true;
}

void StartGame(const std::string& trace) {
  RegisterGameComponents();
  if (!trace.empty() && SelectTracingItem(trace)) engine::SceneManager::LoadScene("Game");
}

}  // namespace scrivlet
