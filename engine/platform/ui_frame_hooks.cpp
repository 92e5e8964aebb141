/*
 * Adds one engine hook for pointer events and one for layout, and removes them by the ids it kept.
 */
#include "engine/platform/ui_frame_hooks.h"

#include "engine/platform/engine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"

namespace engine {
namespace {
// 0 means no hook is held, so uninstalling twice removes nothing.
int pointerHook = 0, layoutHook = 0;
}

void InstallUiFrameHooks() {
  UninstallUiFrameHooks();
  pointerHook = Engine::AddHook(HookPhase::PreUpdate, [] { EventSystem::Process(); });
  layoutHook = Engine::AddHook(HookPhase::PostRoutines, [] { Layout::RebuildAll(); });
}

void UninstallUiFrameHooks() {
  if (pointerHook) Engine::RemoveHook(pointerHook);
  if (layoutHook) Engine::RemoveHook(layoutHook);
  pointerHook = layoutHook = 0;
}

}  // namespace engine
