// The one list of this subsystem's component types and their handlers.
#include "engine/scene/registry.h"
#include "game/tracing/catalogues.h"
#include "game/tracing/compound_shape.h"
#include "game/tracing/curve.h"
#include "game/tracing/direction_cue.h"
#include "game/tracing/game_manager.h"
#include "game/tracing/line.h"
#include "game/tracing/pencil.h"
#include "game/tracing/register_tracing.h"
#include "game/tracing/shape.h"
#include "game/tracing/tracing_path.h"

namespace scrivlet {

using engine::ComponentRegistry;

// Binds each component class and button handler to the string that authored scenes refer to it by.
// A string must therefore change together with the scenes that use it, while a class or method can
// be renamed without touching them.
void RegisterTracingComponents() {
  ComponentRegistry::Register<Shape>("Shape");
  ComponentRegistry::Register<TracingPath>("TracingPath");
  ComponentRegistry::Register<Curve>("Curve");
  ComponentRegistry::Register<DirectionCue>("DirectionCue");
  ComponentRegistry::Register<Line>("Line");
  ComponentRegistry::Register<LineAnimation>("LineAnimation");
  ComponentRegistry::Register<Pencil>("Pencil");
  ComponentRegistry::Handler("Select", &Pencil::Select);
  ComponentRegistry::Register<CompoundShape>("CompoundShape");
  ComponentRegistry::Register<GameManager>("GameManager");
  // ItemSetup and ResultFlow have methods of the same names as some of these, but they are plain
  // classes and not components, so scenes reach the level's buttons through GameManager.
  ComponentRegistry::Handler("NextShape", &GameManager::NextShape);
  ComponentRegistry::Handler("PreviousShape", &GameManager::PreviousShape);
  ComponentRegistry::Handler("ResetShape", &GameManager::ResetShape);
  ComponentRegistry::Handler("Spell", &GameManager::Spell);
  ComponentRegistry::Handler("ChangeTimedMode", &GameManager::ChangeTimedMode);
  ComponentRegistry::Handler("Pause", &GameManager::Pause);
  ComponentRegistry::Handler("Resume", &GameManager::Resume);
  // The catalogues that scenes name as templates; their letters are built on first use.
  RegisterCatalogueTemplates();
}

}  // namespace scrivlet
