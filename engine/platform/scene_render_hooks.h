#pragma once
// Plugs the scene renderer into the engine's frame: canvases are fitted to the camera before
// the pointer is dispatched (pre-update) and the scene is drawn in the draw phase, skipped
// when the frame is unchanged.
namespace engine {
// Attaches the render context to the engine's device and adds the hooks; calling it again
// replaces the hooks (safe after a re-Init).
void InstallSceneRenderer();
// Removes the hooks and detaches the render context (before the device goes).
void UninstallSceneRenderer();
}  // namespace engine
