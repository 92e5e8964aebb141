// The reset names the game's statics: the test programs link the game, and a test that
// leaves one set (a selected item, a screen's instance) would change the next test.
#include "tests/support/headless.h"

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/engine.h"
#include "engine/ui/event_system.h"
#include "game/core/audio_sources.h"
#include "game/core/black_area.h"
#include "game/core/game_mode_manager.h"
#include "game/core/level_navigation.h"
#include "game/core/shapes_manager.h"
#include "game/menus/canvas_changer.h"
#include "game/menus/full_screen_game_mode.h"
#include "game/menus/load_album_content.h"
#include "game/menus/scene_loader.h"
#include "game/menus/ui_events.h"
#include "game/rating/progress.h"
#include "game/rating/timer.h"
#include "game/tracing/game_manager.h"
#include "game/tracing/tracing_path.h"

namespace testsupport {

namespace {

void ResetEngineState() {
  // Shutdown ends the scenes (with their callbacks), the templates, routines, physics,
  // sound and the store (flushed as it closes); it does nothing harmful when not started.
  engine::Engine::Shutdown();
  engine::Time::Reset();
  engine::Input::Reset();
  engine::EventSystem::Reset();
  engine::EventSystem::dragThreshold = 10.0f;
  engine::Screen::Set(kFullWidth, kFullHeight, 96.0f);
}

void ResetGameState() {
  using namespace scrivlet;
  GameModeManager::currentGameMode = GameMode::TRACING;
  GameModeManager::tracingInfiniteMode = false;
  GameModeManager::letterConnectInfiniteMode = false;
  GameModeManager::followTheLineInfiniteMode = false;
  ShapesManager::shapesManagerReference.clear();
  ShapesManager::Shape::selectedShapeID = 0;
  CanvasChanger::started = false;
  FullScreenGameMode::fullScreenEnabled = false;
  // The screens clear these as they are destroyed; a test that failed half-way may not
  // have got that far.
  AudioSources::instance = nullptr;
  BlackArea::instance = nullptr;
  GameManager::instance = nullptr;
  LoadAlbumContent::instance = nullptr;
  Progress::instance = nullptr;
  SceneLoader::instance = nullptr;
  Timer::instance = nullptr;
  UIEvents::instance = nullptr;
  LevelNavigation::current = nullptr;
  TracingPath::albumLineTemplate = {};
}

}  // namespace

void ResetProcessState() {
  ResetEngineState();
  ResetGameState();
}

}  // namespace testsupport
