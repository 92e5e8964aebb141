#include "game/game.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/core/game_mode_manager.h"
#include "game/core/singleton_manager.h"
#include "game/core/small_components.h"
#include "game/menus/audio_sources.h"
#include "game/menus/dialog.h"
#include "game/rating/timer.h"
#include "game/rating/win_dialog.h"
#include "game/tracing/compound_shape.h"
#include "game/tracing/curve.h"
#include "game/tracing/game_manager.h"
#include "game/tracing/line.h"
#include "game/tracing/pencil.h"
#include "game/tracing/shape.h"
#include "game/tracing/shapes_manager.h"
#include "game/tracing/tracing_path.h"

namespace scrivlet {

using engine::ComponentRegistry;

void RegisterGameComponents() {
  ComponentRegistry::Register<GameModeManager>("GameModeManager");
  ComponentRegistry::Handler("SetTracingMode", &GameModeManager::SetTracingMode);
  ComponentRegistry::Handler("SetFollowTheLineMode", &GameModeManager::SetFollowTheLineMode);
  ComponentRegistry::Handler("SetMatchItMode", &GameModeManager::SetMatchItMode);
  ComponentRegistry::Handler("SetLetterConnectMode", &GameModeManager::SetLetterConnectMode);
  ComponentRegistry::Handler("SetGameMode", &GameModeManager::SetGameModeByNumber);
  ComponentRegistry::Register<SingletonManager>("SingletonManager");

  ComponentRegistry::Register<TransformScale>("TransformScale");
  ComponentRegistry::Handler("Run", &TransformScale::Run);
  ComponentRegistry::Handler("Stop", &TransformScale::Stop);
  ComponentRegistry::Register<Rotate>("Rotate");
  ComponentRegistry::Register<Destroy>("Destroy");
  ComponentRegistry::Register<TransformFollow2D>("TransformFollow2D");

  ComponentRegistry::Register<ShapesManager>("ShapesManager");
  ComponentRegistry::Register<Shape>("Shape");
  ComponentRegistry::Register<TracingPath>("TracingPath");
  ComponentRegistry::Register<Curve>("Curve");
  ComponentRegistry::Register<Line>("Line");
  ComponentRegistry::Register<LineAnimation>("LineAnimation");
  ComponentRegistry::Register<Pencil>("Pencil");
  ComponentRegistry::Handler("Select", &Pencil::Select);
  ComponentRegistry::Register<CompoundShape>("CompoundShape");
  ComponentRegistry::Register<GameManager>("GameManager");
  ComponentRegistry::Handler("NextShape", &GameManager::NextShape);
  ComponentRegistry::Handler("PreviousShape", &GameManager::PreviousShape);
  ComponentRegistry::Handler("ResetShape", &GameManager::ResetShape);
  ComponentRegistry::Handler("Spell", &GameManager::Spell);
  ComponentRegistry::Handler("ChangeTimedMode", &GameManager::ChangeTimedMode);
  ComponentRegistry::Handler("Pause", &GameManager::Pause);
  ComponentRegistry::Handler("Resume", &GameManager::Resume);

  ComponentRegistry::Register<Timer>("Timer");
  ComponentRegistry::Register<Progress>("Progress");
  ComponentRegistry::Register<WinDialog>("WinDialog");
  ComponentRegistry::Register<Dialog>("Dialog");
  ComponentRegistry::Handler("Show", &Dialog::Show);
  ComponentRegistry::Register<BlackArea>("BlackArea");
  ComponentRegistry::Register<AudioSources>("AudioSources");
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
