/*
 * Follows a single finger from touch down to lift and ignores the others meanwhile. Read must be
 * called each frame, since a new finger is picked up only in its Began phase; with none followed,
 * it gives the mouse position alone.
 */
#include "game/tracing/tracing_finger.h"

#include "engine/input/input.h"

namespace scrivlet {

using namespace engine;

TracingFinger::Reading TracingFinger::Read() {
  Reading r;
  const std::vector<Touch>& touches = Input::touches();
  if (id_ >= 0) {
    for (const Touch& t : touches) {
      if (t.fingerId != id_) continue;
      r.screen = last_ = t.position;
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        r.up = true;
        // Free to follow another finger, from the next Read on.
        id_ = -1;
      } else {
        r.held = true;
      }
      return r;
    }
    // Gone without an end we saw (the level was paused meanwhile): it lifted.
    r.up = true;
    r.screen = last_;
    id_ = -1;
    return r;
  }
  for (const Touch& t : touches) {
    if (t.phase != TouchPhase::Began) continue;
    id_ = t.fingerId;
    r.held = r.down = true;
    r.screen = last_ = t.position;
    return r;
  }
  r.screen = Vec2(Input::mousePosition());
  return r;
}

}  // namespace scrivlet
