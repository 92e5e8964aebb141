#pragma once
// Plugs the UI into the engine's frame: pointer dispatch (EventSystem::Process) before
// Update and the layout pass (Layout::RebuildAll) after the routines, before LateUpdate and
// drawing. The UI itself knows nothing of the frame it runs in.
namespace engine {
// Adds the two hooks; calling it again replaces them (safe after a re-Init).
void InstallUiFrameHooks();
// Removes them.
void UninstallUiFrameHooks();
}  // namespace engine
