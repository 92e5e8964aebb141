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
        // Faster than the frame rate: every interval that has come, in a row. Frame 2
        // spans the targets 0.1, 0.15 and 0.2; each later frame two more.
        InvokeCase{"Repeating_faster_than_frames", 0, 0.05f, 0.1f,
                   {2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10}},
        InvokeCase{"Repeating_timeScale0_never", 0.1f, 0.2f, 0.1f, {}, 0.0f}));

// A clock ticking every 0.01 s counts game time at any frame rate: after each frame it
// has been called once for every interval begun so far (the first call is at once), and
// ten seconds give exactly 1001 calls.
TEST_F(RoutineTest, RepeatingCallsCatchUpOnEveryIntervalAtAnyFrameRate) {
  for (float fps : {24.0f, 30.0f, 60.0f, 120.0f, 240.0f, 3.0f}) {
    SCOPED_TRACE(fps);
    Time::Reset();
    int calls = 0;
    s.InvokeRepeating(kA, "tick", [&] { ++calls; }, 0, 0.01f);
    const int frames = static_cast<int>(10 * fps + 0.5f);
    for (int f = 0; f < frames; ++f) {
      Frame(1 / fps);
      ASSERT_NEAR(calls, Time::time / 0.01 + 1, 1.0) << "frame " << Time::frameCount;
    }
    EXPECT_EQ(calls, 1001);
    s.CancelInvoke(kA);
  }
}

TEST_F(RoutineTest, CancellingInsideTheCallStopsTheRestOfTheCatchUp) {
  int calls = 0;
  s.InvokeRepeating(kA, "tick", [&] {
    if (++calls == 4) s.CancelInvoke(kA, "tick");
  }, 0, 0.01f);
  Frame(0.1f);  // eleven intervals due
  EXPECT_EQ(calls, 4);
  EXPECT_FALSE(s.IsInvoking(kA));
  Frames(3, 0.1f);
  EXPECT_EQ(calls, 4);
}

// A frame spanning more intervals than the cap (here 3334, at time scale 100) delivers
// the cap, drops the rest with one log line, and the call goes on on its own beat.
TEST_F(RoutineTest, ARunawayCatchUpIsCappedAndLoggedOnce) {
  LogCapture log;
  int calls = 0;
  int other = 0;
  s.InvokeRepeating(kA, "tick", [&] { ++calls; }, 0, 0.01f);
  s.InvokeRepeating(kB, "slow", [&] { ++other; }, 0, 10.0f);
  Time::timeScale = 100;
  Frame(1.0f / 3);  // 33.33 s of game time
  EXPECT_EQ(calls, Scheduler::kMaxCatchUpCalls);
  EXPECT_EQ(other, 4) << "a call under the cap is not affected";
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(log.Lines()[0].text,
            "InvokeRepeating 'tick' of object 1:1: more than 1000 calls due in one frame, 2334 dropped");

  Time::timeScale = 1;
  calls = 0;
  Frame(0.1f);
  EXPECT_NEAR(calls, 10, 1) << "back to one call per interval";
  Time::timeScale = 100;
  Frame(1.0f / 3);
  EXPECT_EQ(log.Lines().size(), 1u) << "logged once per call";
  EXPECT_TRUE(s.IsInvoking(kA, "tick"));
}

TEST_F(RoutineTest, CancelInvokeByNameAndByOwner) {
  Events calls;
  auto record = [&](std::string what) { return [&calls, what] { calls.push_back(what); }; };
  s.InvokeRepeating(kA, "tick", record("A tick"), 0, 0.1f);
  s.Invoke(kA, "once", record("A once"), 0.25f);
  s.Invoke(kA, "once", record("A once again"), 0.25f);  // the same name twice is allowed
  s.InvokeRepeating(kB, "tick", record("B tick"), 0, 0.1f);
  Frame(0.1f);  // the ticks of 0 and 0.1, each call's own in a row
  EXPECT_EQ(calls, (Events{"A tick", "A tick", "B tick", "B tick"}));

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
  EXPECT_EQ(good, 4) << "at 0, 0.1, 0.2 and 0.3";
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
