#pragma once
// Change counters for passes that cache what they read from the live hierarchy (the
// pointer's list of raycast targets, the layout pass, a widget's panel groups). A pass
// remembers the counter it last saw and redoes its work only when it has moved, so a
// still frame costs nothing.
//
// - structure: objects created, destroyed, reparented, reordered, activated or
//   deactivated; components added, removed, enabled or disabled; scenes loaded.
// - placement: any transform (or rect transform) change, which also moves everything
//   below it.
// The counters only ever grow; wrapping around is harmless (they are compared for
// equality).
namespace engine::SceneChanges {

inline unsigned structureCounter = 0;
inline unsigned placementCounter = 0;

inline unsigned Structure() { return structureCounter; }
inline unsigned Placement() { return placementCounter; }
inline void MarkStructure() { ++structureCounter; }
inline void MarkPlacement() { ++placementCounter; }

// Structure and placement together, for a pass that reads both.
struct Stamp {
  unsigned structure = ~0u, placement = ~0u;
  bool operator==(const Stamp&) const = default;
};
inline Stamp Now() { return {structureCounter, placementCounter}; }

}  // namespace engine::SceneChanges
