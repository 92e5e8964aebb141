/*
 * Registers the game's component types and turns a --trace argument into the current tracing item.
 * StartGame registers first because SelectTracingItem checks the index against the item count,
 * which is read from a catalogue's template. The process-wide catalogue name, index and mode are
 * set together only after every check has passed, and the Game scene is loaded after that.
 */
#include "game/game.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/scene/loader.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/core/game_mode_manager.h"
#include "game/core/register_core.h"
#include "game/core/shapes_manager.h"
#include "game/menus/register_menus.h"
#include "game/rating/register_rating.h"
#include "game/tracing/catalogues.h"
#include "game/tracing/register_tracing.h"

namespace scrivlet {

void RegisterGameComponents() {
  RegisterCoreComponents();
  RegisterTracingComponents();
  RegisterRatingComponents();
  RegisterMenuComponents();
  RegisterAlbumComponents();
}

// catalogue and index may already be written when this returns false, so a caller should use them
// only on true.
bool ParseTracingItem(std::string_view trace, std::string& catalogue, int& index, std::string& error) {
  const size_t colon = trace.find(':');
  // Without a colon the digits start at the end of the text, giving from_chars an empty range.
  const char* first = trace.data() + (colon == std::string_view::npos ? trace.size() : colon + 1);
  const char* last = trace.data() + trace.size();
  // from_chars takes a leading '-' and stops at anything else: the whole rest must be digits.
  auto r = std::from_chars(first, last, index);
  // "Uppercase:12x" leaves r.ptr at the x, and a number too large for an int sets r.ec; both are
  // refused.
  if (colon == std::string_view::npos || first == last || *first == '-' || r.ec != std::errc() || r.ptr != last) {
    error = "--trace needs CATALOGUE:INDEX, e.g. Uppercase:0 (got \"" + std::string(trace) + "\")";
    return false;
  }
  catalogue = trace.substr(0, colon);
  std::string names;
  for (const CatalogueSource& c : kTracingCatalogues) {
    // The match is exact, case included. The list of names is complete only when the loop ends
    // without a match, which is when the message needs it.
    if (catalogue == c.object) return true;
    names += (names.empty() ? "" : ", ") + std::string(c.object);
  }
  error = "--trace " + std::string(trace) + ": there is no catalogue " + catalogue + " (the catalogues are " + names +
          ")";
  return false;
}

namespace {
// How many items a catalogue offers: its entries whose item exists (the others are dropped
// when it starts).
int ItemCount(const std::string& catalogue) {
  engine::SceneObject* t = engine::Templates::Get(catalogue);
  auto* manager = t ? t->GetComponent<ShapesManager>() : nullptr;
  if (!manager) return 0;
  return static_cast<int>(std::count_if(manager->shapes.begin(), manager->shapes.end(),
                                         [](const ShapesManager::Shape& s) { return bool(s.templateObject); }));
}
}  // namespace

bool SelectTracingItem(const std::string& trace, std::string* error) {
  std::string catalogue, problem;
  int index = 0;
  if (ParseTracingItem(trace, catalogue, index, problem)) {
    const int count = ItemCount(catalogue);
    // The parser has ruled out negative numbers, so one comparison is enough: a count of 3 admits
    // 0 to 2, a count of 0 admits none.
    if (index < count) {
      ShapesManager::shapesManagerReference = catalogue;
      ShapesManager::Shape::selectedShapeID = index;
      GameModeManager::currentGameMode = GameMode::TRACING;
      return true;
    }
    problem = "--trace " + trace + ": " + catalogue +
              (count == 0 ? " has no items" : " has " + std::to_string(count) + " items, 0 to " + std::to_string(count - 1));
  }
  engine::Log::Error(problem);
  if (error) *error = problem;
  return false;
}

bool StartGame(const std::string& trace, std::string* error) {
  RegisterGameComponents();
  if (trace.empty()) return true;
  if (!SelectTracingItem(trace, error)) return false;
  engine::SceneManager::LoadScene("Game");
  return true;
}

}  // namespace scrivlet
