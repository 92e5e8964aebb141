// On which frame, and in which phase, each wait resumes.
#include <string>

#include "tests/engine/routine/routine_support.h"

namespace engine::test {
namespace {

// The wait is a by-value parameter, so it lives in the coroutine frame until it is moved into the
// co_await.
Routine AwaitOnce(Wait wait, std::vector<Mark>* out) {
  co_await std::move(wait);
  out->push_back(Now());
}

Routine AwaitChild(Routine child, std::vector<Mark>* out) {
  co_await std::move(child);
  out->push_back(Now());
}

// With 0, false and 0 it finishes without suspending, which is how the table gets a child that is
// done at once. Otherwise the waits run in this fixed order.
Routine Child(int nextFrames, bool endOfFrame, float seconds) {
  for (int i = 0; i < nextFrames; ++i) co_await Wait::NextFrame();
  if (endOfFrame) co_await Wait::EndOfFrame();
  if (seconds > 0) co_await Wait::Seconds(seconds);
}

// Starts `make()` once its own first wait is over, i.e. from inside a scheduler pass.
Routine Launch(Scheduler* s, Wait first, std::function<Routine()> make) {
  // The factory is called after this wait, so the routine under test is both created and started
  // in the phase where the launcher resumes.
  co_await std::move(first);
  s->Start({}, make());
}

enum class StartIn { BeforeFirstFrame, Update, Routines, EndOfFrame };

// One row of the table: which routine to build, how long the frames are, where to start it and the
// mark it should leave.
struct Case {
  std::string name;
  std::function<Routine(std::vector<Mark>*)> make;
  float dt;
  StartIn start;
  // For a case that never resumes, just the negative frame is looked at; the phase is a filler.
  Mark expected;  // frame -1: never within 100 frames
  float timeScale = 1;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in failures instead
// of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class WaitTiming : public RoutineTest, public ::testing::WithParamInterface<Case> {};

TEST_P(WaitTiming, ResumesOnTheExpectedFrame) {
  const Case& c = GetParam();
  Time::timeScale = c.timeScale;
  std::vector<Mark> marks;
  auto make = [&] { return c.make(&marks); };
  // Each case starts in frame 1 (or before it), in the given phase.
  switch (c.start) {
    case StartIn::BeforeFirstFrame: s.Start({}, make()); break;
    // Started before frame 1, the launcher's NextFrame is over in frame 1's routine pass, so the
    // case itself starts there.
    case StartIn::Routines: s.Start({}, Launch(&s, Wait::NextFrame(), make)); break;
    default: break;
  }
  // Called in each frame's Update, hence the check that lets it start something in frame 1 alone.
  auto update = [&] {
    if (Time::frameCount != 1) return;
    if (c.start == StartIn::Update) s.Start({}, make());
    // EndOfFrame awaited during Update ends in the same frame, so the case starts at the end of
    // frame 1.
    if (c.start == StartIn::EndOfFrame) s.Start({}, Launch(&s, Wait::EndOfFrame(), make));
  };
  // Stops at the first mark. A case expected never to resume uses up all 100 frames.
  for (int i = 0; i < 100 && marks.empty(); ++i) Frame(c.dt, update);

  if (c.expected.frame < 0) {
    // The message is evaluated only when the check fails, so marks[0] is not read from an empty
    // vector.
    EXPECT_TRUE(marks.empty()) << "resumed at " << marks[0];
  } else {
    ASSERT_EQ(marks.size(), 1u) << "never resumed";
    EXPECT_EQ(marks[0], c.expected);
  }
}

// Takes the factory function, not a finished Wait, so each routine gets a new one to consume.
auto Once(Wait (*make)()) {
  return [make](std::vector<Mark>* out) { return AwaitOnce(make(), out); };
}
auto Seconds(float s) {
  return [s](std::vector<Mark>* out) { return AwaitOnce(Wait::Seconds(s), out); };
}
auto Realtime(float s) {
  return [s](std::vector<Mark>* out) { return AwaitOnce(Wait::Realtime(s), out); };
}
// The predicate depends on the frame count alone, so the outcome is the same at any time scale.
auto UntilFrame(long frame) {
  return [frame](std::vector<Mark>* out) {
    return AwaitOnce(Wait::Until([frame] { return Time::frameCount >= frame; }), out);
  };
}
auto Nested(int nextFrames, bool endOfFrame, float seconds) {
  return [=](std::vector<Mark>* out) { return AwaitChild(Child(nextFrames, endOfFrame, seconds), out); };
}

constexpr Phase R = Phase::Routines;
constexpr Phase E = Phase::EndOfFrame;
constexpr Phase U = Phase::Update;
constexpr float kMaxStep = 1.0f / 3.0f;  // Time::Advance clamps longer frames to this

// Frame 1 has already advanced the clock when its Update runs. With 0.1 s frames, Seconds(0.5)
// started there is due at 0.6, in frame 6, and Seconds(0.35) at 0.45, in frame 5 because frame 4
// is only at 0.4. At time scale 2 the start is at 0.2 and the target 0.7, which frame 4 passes
// with 0.8. Waits that are already due, such as zero or negative seconds, still resume in frame 2
// and not in frame 1's own routine pass.
INSTANTIATE_TEST_SUITE_P(
    Routine, WaitTiming,
    ::testing::Values(
        Case{"NextFrame_fromUpdate", Once(Wait::NextFrame), 0.1f, StartIn::Update, {2, R}},
        Case{"NextFrame_fromRoutines", Once(Wait::NextFrame), 0.1f, StartIn::Routines, {2, R}},
        Case{"NextFrame_fromEndOfFrame", Once(Wait::NextFrame), 0.1f, StartIn::EndOfFrame, {2, R}},
        Case{"EndOfFrame_fromUpdate", Once(Wait::EndOfFrame), 0.1f, StartIn::Update, {1, E}},
        Case{"EndOfFrame_fromRoutines", Once(Wait::EndOfFrame), 0.1f, StartIn::Routines, {1, E}},
        Case{"EndOfFrame_fromEndOfFrame", Once(Wait::EndOfFrame), 0.1f, StartIn::EndOfFrame, {2, E}},
        // Started at time 0: fifty frames of 0.01 s reach 0.5 despite float drift.
        Case{"Seconds_50x10ms_fromStart", Seconds(0.5f), 0.01f, StartIn::BeforeFirstFrame, {50, R}},
        Case{"Seconds_10ms_fromUpdate", Seconds(0.5f), 0.01f, StartIn::Update, {51, R}},
        Case{"Seconds_100ms", Seconds(0.5f), 0.1f, StartIn::Update, {6, R}},
        Case{"Seconds_fromRoutines", Seconds(0.5f), 0.1f, StartIn::Routines, {6, R}},
        Case{"Seconds_drift_0.3", Seconds(0.3f), 0.1f, StartIn::Update, {4, R}},
        Case{"Seconds_notAFrameEarly", Seconds(0.35f), 0.1f, StartIn::Update, {5, R}},
        Case{"Seconds_longFrames", Seconds(0.25f), kMaxStep, StartIn::Update, {2, R}},
        Case{"Seconds_zero", Seconds(0), 0.1f, StartIn::Update, {2, R}},
        Case{"Seconds_negative", Seconds(-1), 0.1f, StartIn::Update, {2, R}},
        Case{"Seconds_timeScale2", Seconds(0.5f), 0.1f, StartIn::Update, {4, R}, 2.0f},
        Case{"Seconds_timeScale0_never", Seconds(0.5f), 0.1f, StartIn::Update, {-1, R}, 0.0f},
        Case{"Realtime_100ms", Realtime(0.5f), 0.1f, StartIn::Update, {6, R}},
        Case{"Realtime_timeScale0", Realtime(0.5f), 0.1f, StartIn::Update, {6, R}, 0.0f},
        Case{"Realtime_timeScale2", Realtime(0.5f), 0.1f, StartIn::Update, {6, R}, 2.0f},
        Case{"Until_alreadyTrue", UntilFrame(0), 0.1f, StartIn::Update, {2, R}},
        Case{"Until_becomesTrue", UntilFrame(4), 0.1f, StartIn::Update, {4, R}},
        Case{"Until_timeScale0", UntilFrame(4), 0.1f, StartIn::Update, {4, R}, 0.0f},
        // The parent continues in the phase and frame where its child finished.
        Case{"Child_immediate", Nested(0, false, 0), 0.1f, StartIn::Update, {1, U}},
        Case{"Child_twoFrames", Nested(2, false, 0), 0.1f, StartIn::Update, {3, R}},
        Case{"Child_endOfFrame", Nested(0, true, 0), 0.1f, StartIn::Update, {1, E}},
        Case{"Child_frameThenEnd", Nested(1, true, 0), 0.1f, StartIn::Update, {2, E}},
        Case{"Child_seconds", Nested(0, false, 0.2f), 0.1f, StartIn::Update, {3, R}},
        Case{"Child_fromRoutines", Nested(1, false, 0), 0.1f, StartIn::Routines, {2, R}}),
    [](const ::testing::TestParamInfo<Case>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so
      // "Seconds_drift_0.3" becomes "Seconds_drift_0_3". The results must stay unique.
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == '.') ch = '_';
      return n;
    });

Routine MarkAroundNextFrame(std::vector<Mark>* out) {
  out->push_back(Now());
  co_await Wait::NextFrame();
  out->push_back(Now());
}

// Calls the factory on each turn, since a wait is used up by awaiting it. It never ends by itself;
// the fixture's TearDown clears it.
Routine Loop(Wait (*make)(), std::vector<Mark>* out) {
  for (;;) {
    co_await make();
    out->push_back(Now());
  }
}

Routine CountChecks(int* n) {
  // The predicate counts its own calls and turns true on the third, so the counter shows exactly
  // how often the scheduler asked.
  co_await Wait::Until([n] { return ++*n >= 3; });
}

TEST_F(RoutineTest, StartRunsSynchronouslyToTheFirstAwait) {
  std::vector<Mark> marks;
  Routine r = MarkAroundNextFrame(&marks);
  EXPECT_TRUE(marks.empty()) << "a routine must not run before it is started";
  Frame(0.1f, [&] { s.Start({}, std::move(r)); });
  Frame(0.1f);
  // The first mark carries the Update phase because Start ran the routine inside the update
  // callback, not in the later pass.
  EXPECT_EQ(marks, (std::vector<Mark>{{1, U}, {2, R}}));
}

TEST_F(RoutineTest, LoopingWaitsResumeOncePerPass) {
  // A routine that awaits again right after resuming must wait for the next pass.
  std::vector<Mark> marks;
  s.Start({}, Loop(Wait::NextFrame, &marks));
  s.Start({}, Loop(Wait::EndOfFrame, &marks));
  Frames(2, 0.1f);
  EXPECT_EQ(marks, (std::vector<Mark>{{1, R}, {1, E}, {2, R}, {2, E}}));
}

TEST_F(RoutineTest, UntilChecksItsPredicateOncePerFrame) {
  int checks = 0;
  s.Start({}, CountChecks(&checks));
  EXPECT_EQ(checks, 0);  // not checked when awaited
  Frames(5, 0.1f);
  // Five frames but three checks: the predicate is not asked again once it has returned true.
  EXPECT_EQ(checks, 3);
  EXPECT_EQ(s.Count(), 0u);
}

}  // namespace
}  // namespace engine::test
