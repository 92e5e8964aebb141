// Timed calls: when they fire, repetition, cancelling, errors.
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "tests/engine/routine/routine_support.h"

namespace engine::test {
namespace {

const ObjectId kA{1, 1};
const ObjectId kB{2, 1};
using Events = std::vector<std::string>;

struct InvokeCase {
  std::string name;
  float delay;
  float rate;  // < 0: a single Invoke
  float dt;
  std::vector<long> frames;  // frames in which it fires, among the first 10
  float timeScale = 1;
};

void PrintTo(const InvokeCase& c, std::ostream* os) { *os << c.name; }

class InvokeTiming : public RoutineTest, public ::testing::WithParamInterface<InvokeCase> {};

TEST_P(InvokeTiming, FiresOnTheExpectedFrames) {
  const InvokeCase& c = GetParam();
  Time::timeScale = c.timeScale;
  std::vector<Mark> calls;
  auto fn = [&] { calls.push_back(Now()); };
  for (int i = 0; i < 10; ++i) {
    Frame(c.dt, [&] {
      if (Time::frameCount != 1) return;  // scheduled in frame 1's Update
      if (c.rate < 0) s.Invoke(kA, "f", fn, c.delay);
      else s.InvokeRepeating(kA, "f", fn, c.delay, c.rate);
    });
  }
  std::vector<Mark> expected;
  for (long f : c.frames) expected.push_back({f, Phase::Routines});
  EXPECT_EQ(calls, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Routine, InvokeTiming,
    ::testing::Values(
        // Scheduled at time 0.1 (end of frame 1).
        InvokeCase{"Invoke_half_second", 0.5f, -1, 0.1f, {6}},
        InvokeCase{"Invoke_drift", 0.3f, -1, 0.1f, {4}},
        InvokeCase{"Invoke_zero_delay_next_frame", 0, -1, 0.1f, {2}},
        InvokeCase{"Invoke_timeScale0_never", 0.2f, -1, 0.1f, {}, 0.0f},
        InvokeCase{"Repeating", 0.2f, 0.3f, 0.1f, {3, 6, 9}},
        InvokeCase{"Repeating_zero_delay", 0, 0.2f, 0.1f, {2, 3, 5, 7, 9}},
        // Faster than the frame rate: once per frame, missed intervals are dropped.
        InvokeCase{"Repeating_faster_than_frames", 0, 0.05f, 0.1f, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        InvokeCase{"Repeating_timeScale0_never", 0.1f, 0.2f, 0.1f, {}, 0.0f}));

TEST_F(RoutineTest, CancelInvokeByNameAndByOwner) {
  Events calls;
  auto record = [&](std::string what) { return [&calls, what] { calls.push_back(what); }; };
  s.InvokeRepeating(kA, "tick", record("A tick"), 0, 0.1f);
  s.Invoke(kA, "once", record("A once"), 0.25f);
  s.Invoke(kA, "once", record("A once again"), 0.25f);  // the same name twice is allowed
  s.InvokeRepeating(kB, "tick", record("B tick"), 0, 0.1f);
  Frame(0.1f);
  EXPECT_EQ(calls, (Events{"A tick", "B tick"}));

  s.CancelInvoke(kA, "once");  // cancels both of that name, nothing else
  EXPECT_FALSE(s.IsInvoking(kA, "once"));
  EXPECT_TRUE(s.IsInvoking(kA, "tick"));
  calls.clear();
  Frames(3, 0.1f);
  EXPECT_EQ(calls, (Events{"A tick", "B tick", "A tick", "B tick", "A tick", "B tick"}));

  s.CancelInvoke(kA);
  EXPECT_FALSE(s.IsInvoking(kA));
  EXPECT_TRUE(s.IsInvoking(kB, "tick"));
  calls.clear();
  Frame(0.1f);
  EXPECT_EQ(calls, (Events{"B tick"}));
}

TEST_F(RoutineTest, TimedCallsMayCancelAndScheduleFromInside) {
  int repeats = 0;
  bool invokingInsideOneShot = true;
  s.InvokeRepeating(kA, "r", [&] { if (++repeats == 2) s.CancelInvoke(kA, "r"); }, 0, 0.1f);
  s.Invoke(kB, "once", [&] {
    invokingInsideOneShot = s.IsInvoking(kB, "once");
    s.Invoke(kB, "chained", [] {}, 0);  // scheduled now, fires next frame at the earliest
    EXPECT_TRUE(s.IsInvoking(kB, "chained"));
  }, 0);
  Frame(0.1f);
  EXPECT_FALSE(invokingInsideOneShot);
  EXPECT_TRUE(s.IsInvoking(kB, "chained"));
  Frames(5, 0.1f);
  EXPECT_EQ(repeats, 2);
  EXPECT_FALSE(s.IsInvoking(kA));
  EXPECT_FALSE(s.IsInvoking(kB));
}

TEST_F(RoutineTest, AThrowingTimedCallIsLoggedAndCancelled) {
  LogCapture log;
  int good = 0;
  s.InvokeRepeating(kA, "bad", [] { throw std::runtime_error("oops"); }, 0, 0.1f);
  s.InvokeRepeating(kA, "good", [&] { ++good; }, 0, 0.1f);
  Frames(3, 0.1f);
  EXPECT_EQ(log.Count("Invoke 'bad' of object 1:1 threw: oops"), 1);
  EXPECT_FALSE(s.IsInvoking(kA, "bad"));
  EXPECT_EQ(good, 3);
}

TEST_F(RoutineTest, BadTimedCallArgumentsGetALogLineAndASafeDefault) {
  LogCapture log;
  s.Invoke(kA, "nothing", nullptr, 1);
  EXPECT_FALSE(s.IsInvoking(kA));
  int calls = 0;
  s.InvokeRepeating(kA, "zero", [&] { ++calls; }, 0, 0);
  Frames(3, 0.1f);
  EXPECT_EQ(calls, 3);  // once per frame, not an endless loop within one
  EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace engine::test
