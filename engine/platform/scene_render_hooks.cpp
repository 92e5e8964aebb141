/*
 * Registers a canvas update, a draw step and a scene-loaded listener with the engine, keeping
 * their ids so that the uninstall can take the same three out again.
 */
#include "engine/platform/scene_render_hooks.h"

#include "engine/platform/engine.h"
#include "engine/render/render_context.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {
// 0 stands for not registered, which lets the uninstall run before any install or twice in a row.
int preHook = 0, drawHook = 0, loadedListener = 0;
}

void InstallSceneRenderer() {
  UninstallSceneRenderer();
  RenderContext::Attach(Engine::device());
  SceneRenderer::Invalidate();
  preHook = Engine::AddHook(HookPhase::PreUpdate, [] { SceneRenderer::UpdateCanvases(); });
  drawHook = Engine::AddHook(HookPhase::Draw, [] {
    // A frame that DrawFrame skipped is not marked as drawn.
    if (SceneRenderer::DrawFrame(Engine::redrawRequested())) Engine::MarkFrameDrawn();
  });
  // A new screen is drawn whole rather than as the damage of the old one.
  loadedListener = SceneManager::OnSceneLoaded([](Scene&) { Engine::RequestRedraw(); });
}

void UninstallSceneRenderer() {
  if (preHook) Engine::RemoveHook(preHook);
  if (drawHook) Engine::RemoveHook(drawHook);
  if (loadedListener) SceneManager::RemoveSceneLoaded(loadedListener);
  preHook = drawHook = loadedListener = 0;
  RenderContext::Detach();
}

}  // namespace engine
