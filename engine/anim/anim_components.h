#pragma once
// Registers the animation components (Animator, ParticleEmitter) and their handlers.
// Called from RegisterEngineComponents; safe to call more than once.
namespace engine {
void RegisterAnimComponents();
}  // namespace engine
