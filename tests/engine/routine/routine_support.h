#pragma once
// Shared by the routine tests: a scheduler, frames driven by hand in the engine's order,
// and a record of the frame and phase in which things happened.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/routine/scheduler.h"
#include "tests/support/headless.h"

namespace engine::test {

enum class Phase { Outside, Update, Routines, EndOfFrame };

struct Mark {
  long frame;
  Phase phase;
  bool operator==(const Mark&) const = default;
};

inline Phase g_phase = Phase::Outside;
inline Mark Now() { return {Time::frameCount, g_phase}; }

inline std::ostream& operator<<(std::ostream& os, const Mark& m) {
  const char* names[] = {"outside", "update", "routines", "end-of-frame"};
  return os << "frame " << m.frame << " " << names[static_cast<int>(m.phase)];
}

class RoutineTest : public testsupport::ProcessStateTest {
 protected:
  void SetUp() override {
    ProcessStateTest::SetUp();
    g_phase = Phase::Outside;
  }
  void TearDown() override {
    s.Clear();
    g_phase = Phase::Outside;
    ProcessStateTest::TearDown();
  }

  // One frame: Time::Advance → Update (`update`) → routines → LateUpdate → render →
  // end of frame.
  void Frame(float dt, const std::function<void()>& update = {}) {
    Time::Advance(dt);
    g_phase = Phase::Update;
    if (update) update();
    g_phase = Phase::Routines;
    s.RunFrame();
    g_phase = Phase::EndOfFrame;
    s.RunEndOfFrame();
    g_phase = Phase::Outside;
  }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }

  Scheduler s;
  std::vector<std::string> ev;  // outlives the routines: TearDown stops them first
};

}  // namespace engine::test
