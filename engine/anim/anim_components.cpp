/*
 * Fills the component registry so that authored data can create the animation components by name
 * and bind events to their methods. Each type is registered first and its handlers follow; "Play"
 * appears for both, and only the class of the member pointer tells the two apart.
 */
#include "engine/anim/anim_components.h"

#include "engine/anim/animator.h"
#include "engine/anim/particle_emitter.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_object.h"

namespace engine {

void RegisterAnimComponents() {
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Handler("SetTrigger", &Animator::SetTriggerByName);
  ComponentRegistry::Handler("ResetTrigger", &Animator::ResetTriggerByName);
  ComponentRegistry::Handler("SetBoolTrue", &Animator::SetBoolTrue);
  ComponentRegistry::Handler("SetBoolFalse", &Animator::SetBoolFalse);
  ComponentRegistry::Handler("Play", &Animator::PlayState);

  ComponentRegistry::Register<ParticleEmitter>("ParticleEmitter");
  ComponentRegistry::Handler("Play", &ParticleEmitter::Play);
  ComponentRegistry::Handler("Stop", &ParticleEmitter::Stop);
  ComponentRegistry::Handler("Emit", &ParticleEmitter::EmitCount);
  ComponentRegistry::Handler("Clear", &ParticleEmitter::Clear);
}

}  // namespace engine
