#pragma once
// The UI's part of the engine's component list.
namespace engine {

// Registers the UI component types and their event handlers, and installs the UI's two
// frame hooks: pointer dispatch (EventSystem::Process) before Update and the layout pass
// (Layout::RebuildAll) after the routines, before LateUpdate and drawing. Safe to call more
// than once (the hooks are replaced, not added twice).
void RegisterUiComponents();

}  // namespace engine
