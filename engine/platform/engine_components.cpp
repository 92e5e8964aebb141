// The one list of the engine's own component types.
#include "engine/anim/anim_components.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/draw_order.h"
#include "engine/ui/ui_components.h"
#include "engine/scene/registry.h"
#include "engine/scene/transform.h"

namespace engine {

// Each string is the name its type is registered under. The calls below hand the same job to the
// render, audio, physics, animation and UI modules, which list their own types.
void RegisterEngineComponents() {
  ComponentRegistry::Register<Transform>("Transform");
  // The second type argument names Transform, which the line before has registered.
  ComponentRegistry::Register<RectTransform, Transform>("RectTransform");
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<SortingOverride>("SortingOverride");
  RegisterRenderComponents();
  RegisterAudioComponents();
  RegisterPhysicsComponents();
  RegisterAnimComponents();
  RegisterUiComponents();
}

}  // namespace engine
