/*
 * Turns the live particles of the emitter on the same object into one mesh of quads, drawn with a
 * single texture. That texture is the sprite's when it is valid, otherwise a shared dot that is
 * painted on first need and kept until the device changes.
 */
#include "engine/render/particle_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/fill_geometry.h"
#include "engine/render/render_context.h"
#include "engine/render/render_device.h"
#include "engine/scene/interfaces.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {
// A white disc with a one-texel soft edge, made once per device.
TextureHandle Dot() {
  static TextureHandle dot;
  static unsigned madeFor = 0;
  RenderDevice* device = RenderContext::device();
  if (!device) return {};
  // A handle from an earlier generation means nothing on the current device, so both checks must
  // pass to reuse it.
  if (madeFor != RenderContext::generation() || !device->IsValid(dot)) {
    constexpr int n = 64;
    std::vector<uint8_t> px(n * n * 4, 255);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float dx = (x + 0.5f) - n / 2.0f, dy = (y + 0.5f) - n / 2.0f;
        // Alpha falls from 1 to 0 over the last texel of the radius: at offset (31.5, 0.5) the
        // distance is about 31.504, giving 0.496, stored as 126.
        float a = std::clamp(n / 2.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        px[(y * n + x) * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255));
      }
    dot = device->CreateTexture(n, n, px);
    madeFor = RenderContext::generation();
  }
  return dot;
}
}  // namespace

void ParticleRenderer::Draw(DrawContext& ctx) {
  auto* emitter = GetComponent<ParticleSource>();
  if (!emitter || emitter->particles().empty()) return;
  const Sprite* s = sprite && sprite->valid() ? sprite.get() : nullptr;
  TextureHandle texture = s ? s->texture : Dot();
  UvRect uv = s ? s->uv() : UvRect{};
  Mesh& mesh = ctx.BeginMesh();
  for (const Particle& p : emitter->particles()) {
    if (p.size <= 0 || p.color.a <= 0) continue;
    float h = p.size * 0.5f;
    AppendQuad(mesh, {p.position.x - h, p.position.y - h, p.size, p.size}, uv, p.color);
  }
  ctx.AddWorld(texture, mesh, masked());
}

}  // namespace engine
