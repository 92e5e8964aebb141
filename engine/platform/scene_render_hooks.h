#pragma once
// Plugs the scene renderer into the engine's frame: canvases are fitted to the camera in the
// pre-update phase (after pointer dispatch, see Engine::Init) and the scene is drawn in the
// draw phase, skipped when the frame is unchanged.
namespace engine {
// Attaches the render context to the engine's device and adds the hooks; calling it again
// replaces the hooks (safe after a re-Init).
void InstallSceneRenderer();
// Removes the hooks and detaches the render context (before the device goes).
void UninstallSceneRenderer();
}  // namespace engine
