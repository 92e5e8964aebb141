#pragma once
// Draws the particles of the ParticleSource on the same object (a particle emitter): one
// quad per particle at its world position, its size wide, in its colour; the sprite's
// picture, or a soft round dot without one.
#include "engine/render/renderers.h"

namespace engine {

class ParticleRenderer : public Renderer {
 public:
  Asset<Sprite> sprite;

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("sprite", sprite);
  }
  void Draw(DrawContext& ctx) override;
};

}  // namespace engine
