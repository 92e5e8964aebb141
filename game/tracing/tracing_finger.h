#pragma once
// The one finger a tracing level follows. It reads touches, not the mouse: on a desktop the
// left mouse button drives touch 0 anyway, and on a touch screen (or in a script) a child
// may rest a second finger or a palm on the glass while tracing with the first.
//
// The finger followed is the first one that goes down while none is followed; it is
// followed until it lifts. A finger that is already down when the followed one lifts is
// not taken up in the middle of its way: only a new touch starts a new attempt.
#include "engine/core/math.h"

namespace scrivlet {

class TracingFinger {
 public:
  struct Reading {
    bool held = false;  // the followed finger is on the glass this frame
    bool down = false;  // it went down this frame
    bool up = false;    // it lifted (or vanished) this frame
    engine::Vec2 screen{0, 0};  // where it is (where it lifted); the mouse when no finger is followed
  };

  // Once per frame, after the input layer has started the frame.
  Reading Read();
  // Stops following (the level was rebuilt or paused with the finger down).
  void Forget() { id_ = -1; }
  bool following() const { return id_ >= 0; }

 private:
  int id_ = -1;
  engine::Vec2 last_{0, 0};
};

}  // namespace scrivlet
