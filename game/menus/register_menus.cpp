// The one list of this subsystem's component types and their handlers.
#include "engine/scene/registry.h"
#include "game/menus/audio_sources.h"
#include "game/menus/dialog.h"
#include "game/register.h"

namespace scrivlet {

using engine::ComponentRegistry;

void RegisterMenuComponents() {
  ComponentRegistry::Register<Dialog>("Dialog");
  ComponentRegistry::Handler("Show", &Dialog::Show);
  ComponentRegistry::Register<BlackArea>("BlackArea");
  ComponentRegistry::Register<AudioSources>("AudioSources");
}

}  // namespace scrivlet
