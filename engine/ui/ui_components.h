#pragma once
// The UI's part of the engine's component list.
namespace engine {

// Registers the UI component types and their event handlers. Safe to call more than once.
// The UI's per-frame work (pointer dispatch, the layout pass) is plugged into the frame by
// the platform at start-up (engine/platform/ui_frame_hooks.h).
void RegisterUiComponents();

}  // namespace engine
