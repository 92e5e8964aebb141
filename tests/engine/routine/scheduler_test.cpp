// Stopping, ownership, re-entrancy, errors and deep nesting.
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "tests/engine/routine/routine_support.h"

namespace engine::test {
namespace {

using Events = std::vector<std::string>;

// A local whose destructor proves the frame was destroyed.
struct Probe {
  // Borrowed pointer, written to by the destructor, so the vector must still exist when the
  // coroutine frame is destroyed, not just while the routine runs.
  Events* events;
  std::string name;
  ~Probe() { events->push_back("~" + name); }
};

// The name is taken by value so that it is copied into the coroutine frame. A reference to the
// caller's temporary would dangle by the time the code after the wait reads it.
Routine Sleeper(Events* ev, std::string name, float seconds) {
  Probe p{ev, name};
  co_await Wait::Seconds(seconds);
  ev->push_back(name + " woke");
}

Routine Parent(Events* ev) {
  Probe p{ev, "parent"};
  // Ten seconds keep the child suspended while a test stops the pair, so neither "child woke" nor
  // "parent continued" should show up in the events.
  co_await Sleeper(ev, "child", 10);
  ev->push_back("parent continued");
}

// Has no way to finish by itself: it ends when it is stopped or cleared, and then "~name" is
// recorded by destroying the suspended frame.
Routine Ticker(Events* ev, std::string name) {
  Probe p{ev, name};
  for (;;) {
    co_await Wait::NextFrame();
    ev->push_back(name + " tick");
  }
}

TEST_F(RoutineTest, StopDestroysTheFramesInnermostFirst) {
  RoutineHandle h = s.Start({}, Parent(&ev));
  Frames(3, 0.1f);
  ASSERT_TRUE(s.IsRunning(h));
  EXPECT_EQ(s.Count(), 1u);  // the child is part of its parent
  s.Stop(h);
  EXPECT_EQ(ev, (Events{"~child", "~parent"}));
  EXPECT_FALSE(s.IsRunning(h));
  EXPECT_EQ(s.Count(), 0u);
  s.Stop(h);  // stopping twice is harmless
  // 200 frames of 0.1 s are 20 s, well past the child's 10 s wait, so a wait left behind by Stop
  // would come due here and add an event.
  Frames(200, 0.1f);
  EXPECT_EQ(ev.size(), 2u);
}

TEST_F(RoutineTest, FinishingDestroysTheFrameAndEndsTheHandle) {
  RoutineHandle h = s.Start({}, Sleeper(&ev, "a", 0.2f));
  // Started at time 0, the 0.2 s wait is due in frame 2. The code after it runs to the end in that
  // same pass, which also destroys the frame.
  Frames(2, 0.1f);
  EXPECT_EQ(ev, (Events{"a woke", "~a"}));
  EXPECT_FALSE(s.IsRunning(h));
  EXPECT_EQ(s.Count(), 0u);
}

TEST_F(RoutineTest, StopAllStopsOnlyThatOwnersRoutinesAndKeepsItsInvokes) {
  const ObjectId a{1, 1}, b{2, 1};
  RoutineHandle a1 = s.Start(a, Ticker(&ev, "a1"));
  RoutineHandle a2 = s.Start(a, Parent(&ev));
  RoutineHandle b1 = s.Start(b, Ticker(&ev, "b1"));
  int invoked = 0;
  s.Invoke(a, "later", [&] { ++invoked; }, 0.25f);
  s.StopAll(a);
  EXPECT_FALSE(s.IsRunning(a1));
  EXPECT_FALSE(s.IsRunning(a2));
  EXPECT_TRUE(s.IsRunning(b1));
  // Routines of one owner go in the order they were started, and within the second one the child
  // goes before its parent.
  EXPECT_EQ(ev, (Events{"~a1", "~child", "~parent"}));
  EXPECT_TRUE(s.IsInvoking(a, "later"));
  // The call is due at 0.25 s, so it fires in frame 3, when the time reaches 0.3.
  Frames(3, 0.1f);
  EXPECT_EQ(invoked, 1);
  EXPECT_EQ(s.Count(), 1u);
}

TEST_F(RoutineTest, ClearStopsEverythingAndCancelsInvokes) {
  s.Start({1, 1}, Ticker(&ev, "a"));
  s.Start({2, 1}, Parent(&ev));
  int invoked = 0;
  // With no delay this would fire in the very first frame, so a count of 0 after three frames
  // shows that Clear cancelled it.
  s.InvokeRepeating({1, 1}, "r", [&] { ++invoked; }, 0, 0.1f);
  s.Clear();
  EXPECT_EQ(s.Count(), 0u);
  EXPECT_FALSE(s.IsInvoking({1, 1}));
  Frames(3, 0.1f);
  EXPECT_EQ(invoked, 0);
  EXPECT_EQ(ev, (Events{"~a", "~child", "~parent"}));
}

// ---- stopping from inside a pass --------------------------------------------------------

Routine StopsItself(Scheduler* s, Events* ev) {
  Probe p{ev, "self"};
  co_await Wait::NextFrame();
  s->Stop(s->Current());
  ev->push_back("after stop");  // runs: the frame is destroyed at the next suspension
  co_await Wait::NextFrame();
  ev->push_back("never");
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextSuspension) {
  RoutineHandle h = s.Start({}, StopsItself(&s, &ev));
  Frame(0.1f);
  EXPECT_FALSE(s.IsRunning(h));
  EXPECT_EQ(ev, (Events{"after stop", "~self"}));
  Frames(3, 0.1f);
  EXPECT_EQ(ev.size(), 2u);
}

Routine ChildStopsItsChain(Scheduler* s, Events* ev) {
  Probe p{ev, "inner"};
  co_await Wait::NextFrame();
  // Current() inside an awaited child gives the handle of the whole started routine, so this stops
  // the outer routine as well as the child.
  s->Stop(s->Current());
  co_await Wait::NextFrame();
}

Routine OuterOf(Scheduler* s, Events* ev) {
  Probe p{ev, "outer"};
  co_await ChildStopsItsChain(s, ev);
  ev->push_back("never");
}

TEST_F(RoutineTest, ANestedChildStoppingItsRoutineEndsTheWholeChain) {
  RoutineHandle h = s.Start({}, OuterOf(&s, &ev));
  Frame(0.1f);
  EXPECT_FALSE(s.IsRunning(h));
  EXPECT_EQ(ev, (Events{"~inner", "~outer"}));
}

// The victim is passed by pointer because its handle may be assigned after this routine has
// started; it is read on resumption, one frame later.
Routine Stopper(Scheduler* s, RoutineHandle* victim, Events* ev) {
  co_await Wait::NextFrame();
  s->Stop(*victim);
  ev->push_back("stopped victim");
}

TEST_F(RoutineTest, ARoutineMayStopOthersBeforeOrAfterItInTheSameFrame) {
  // Both victims are due in the same pass as the stopper: the one resumed before it has
  // already ticked; the one after it is skipped. Neither is touched after being freed.
  RoutineHandle earlier = s.Start({}, Ticker(&ev, "earlier"));
  RoutineHandle later;
  s.Start({}, Stopper(&s, &earlier, &ev));
  s.Start({}, Stopper(&s, &later, &ev));
  later = s.Start({}, Ticker(&ev, "later"));
  Frame(0.1f);
  // "~earlier" and "~later" come before their "stopped victim": Stop destroys a suspended routine
  // at once, inside the call, unlike one whose code is currently running.
  EXPECT_EQ(ev, (Events{"earlier tick", "~earlier", "stopped victim", "~later", "stopped victim"}));
  EXPECT_EQ(s.Count(), 0u);
}

// Runs entirely inside Start, since it reaches no wait. The co_return is what makes this function
// a coroutine at all.
Routine StopsItsStarter(Scheduler* s, RoutineHandle starter, Events* ev) {
  s->Stop(starter);
  ev->push_back("stopped starter");
  co_return;
}

Routine StartsItsOwnKiller(Scheduler* s, Events* ev) {
  Probe p{ev, "starter"};
  co_await Wait::NextFrame();
  // Start runs the new routine at once, so Stop hits this routine while its own code is still on
  // the stack below. Its frame has to survive until the next co_await, or returning here would run
  // in freed memory.
  s->Start({}, StopsItsStarter(s, s->Current(), ev));
  ev->push_back("starter still running");
  co_await Wait::NextFrame();
  ev->push_back("never");
}

TEST_F(RoutineTest, ARoutineStoppedWhileItsCodeIsOnTheStackEndsWhenItSuspends) {
  RoutineHandle h = s.Start({}, StartsItsOwnKiller(&s, &ev));
  Frame(0.1f);
  EXPECT_FALSE(s.IsRunning(h));
  EXPECT_EQ(ev, (Events{"stopped starter", "starter still running", "~starter"}));
}

Routine Spawner(Scheduler* s, Events* ev) {
  for (int i = 0; i < 2; ++i) {
    co_await Wait::EndOfFrame();
    s->Start({}, Ticker(ev, "spawned" + std::to_string(i)));
  }
}

TEST_F(RoutineTest, RoutinesStartedDuringAPassWaitForTheNextOne) {
  s.Start({}, Spawner(&s, &ev));
  Frame(0.1f);
  EXPECT_TRUE(ev.empty());
  Frame(0.1f);
  EXPECT_EQ(ev, (Events{"spawned0 tick"}));
  // The second pass started "spawned1" and let the spawner finish, which leaves the two tickers.
  // "spawned1" has not ticked yet because it began at the end of frame 2.
  EXPECT_EQ(s.Count(), 2u);
}

// The destructor of a local calls back into the scheduler while that is destroying this frame. The
// other handle is a pointer because it is assigned after this routine starts.
Routine StopOnDestroy(Scheduler* s, RoutineHandle* other, Events* ev) {
  struct StopsOther {
    Scheduler* s;
    RoutineHandle* other;
    ~StopsOther() { s->Stop(*other); }
  } guard{s, other};
  co_await Wait::Seconds(100);
}

TEST_F(RoutineTest, DestructorsMayStopOtherRoutinesWhileStopAllRuns) {
  RoutineHandle second;
  const ObjectId owner{7, 1};
  s.Start(owner, StopOnDestroy(&s, &second, &ev));
  second = s.Start(owner, Ticker(&ev, "second"));
  RoutineHandle bystander = s.Start({}, Ticker(&ev, "bystander"));
  s.StopAll(owner);
  // The second routine is stopped twice, by the guard's destructor and by StopAll itself, yet its
  // frame must be destroyed exactly once.
  EXPECT_EQ(ev, (Events{"~second"}));
  EXPECT_EQ(s.Count(), 1u);
  EXPECT_TRUE(s.IsRunning(bystander));
}

// ---- errors -------------------------------------------------------------------------------

Routine Throws(Events* ev, bool immediately) {
  Probe p{ev, "thrower"};
  if (!immediately) co_await Wait::NextFrame();
  throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnEscapingExceptionIsLoggedAndEndsOnlyThatRoutine) {
  LogCapture log;
  // The exception is thrown before the first wait, so inside Start. It does not reach the caller;
  // Start returns a handle that has already ended.
  RoutineHandle early = s.Start({3, 1}, Throws(&ev, true));
  EXPECT_FALSE(s.IsRunning(early));
  RoutineHandle other = s.Start({}, Ticker(&ev, "other"));
  RoutineHandle late = s.Start({3, 1}, Throws(&ev, false));
  Frame(0.1f);
  EXPECT_FALSE(s.IsRunning(late));
  EXPECT_TRUE(s.IsRunning(other));
  // The first "~thrower" comes from Start, the second from the frame, after the ticker that was
  // started before it.
  EXPECT_EQ(ev, (Events{"~thrower", "other tick", "~thrower"}));
  EXPECT_EQ(log.Count("Routine of object 3:1 ended by an exception: boom"), 2);
}

Routine CatchesChild(Events* ev) {
  try {
    // The child's exception surfaces at this co_await, one frame after it began. The child's
    // locals are already gone by then, hence "~thrower" ahead of "caught boom".
    co_await Throws(ev, false);
  } catch (const std::exception& e) {
    ev->push_back(std::string("caught ") + e.what());
  }
  co_await Wait::NextFrame();
  ev->push_back("parent done");
}

TEST_F(RoutineTest, AChildsExceptionIsRethrownInItsParent) {
  LogCapture log;
  s.Start({}, CatchesChild(&ev));
  Frames(2, 0.1f);
  EXPECT_EQ(ev, (Events{"~thrower", "caught boom", "parent done"}));
  // A handled exception is the parent's business, so the scheduler logs nothing.
  EXPECT_TRUE(log.Lines().empty());
}

Routine ThrowingPredicate(Events* ev) {
  Probe p{ev, "waiter"};
  // The explicit bool is needed: the body only throws, so the return type would otherwise be
  // deduced as void.
  co_await Wait::Until([]() -> bool { throw std::runtime_error("bad predicate"); });
  ev->push_back("never");
}

TEST_F(RoutineTest, AThrowingPredicateEndsItsRoutine) {
  LogCapture log;
  RoutineHandle h = s.Start({}, ThrowingPredicate(&ev));
  Frame(0.1f);
  EXPECT_FALSE(s.IsRunning(h));
  EXPECT_EQ(ev, (Events{"~waiter"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Wait::Until predicate of object 0:0 threw: bad predicate"));
}

Routine UntilNothing(std::vector<Mark>* out) {
  co_await Wait::Until(nullptr);
  out->push_back(Now());
}

TEST_F(RoutineTest, EmptyRoutinesAndPredicatesAreRefusedWithALogLine) {
  LogCapture log;
  Routine empty;
  EXPECT_FALSE(s.Start({}, std::move(empty)));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Scheduler::Start: empty routine for object 0:0 ignored"));

  std::vector<Mark> marks;
  s.Start({}, UntilNothing(&marks));
  Frames(2, 0.1f);
  // The null predicate acts like a one-frame wait, so the routine goes on in frame 1 instead of
  // hanging forever or ending.
  EXPECT_EQ(marks, (std::vector<Mark>{{1, Phase::Routines}}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Wait::Until without a predicate: waiting one frame instead"));
}

// ---- many at once -------------------------------------------------------------------------

Routine WaitThenEnd(int* done) {
  co_await Wait::NextFrame();
  ++*done;
}

// Each level adds one when it finishes, so a depth of 20000 adds 20001, counting the innermost
// level at depth 0.
Routine Nest(int depth, int* done) {
  if (depth > 0) {
    co_await Nest(depth - 1, done);
  } else {
    co_await Wait::NextFrame();
  }
  ++*done;
}

TEST_F(RoutineTest, ManyRoutinesAndDeepNestingFinishWithoutGrowingTheStack) {
  int done = 0;
  for (int i = 0; i < 2000; ++i) s.Start({}, WaitThenEnd(&done));
  // 20000 nested children start in one call and unwind in one pass: the scheduler's
  // loop drives each step, so this also holds in unoptimised builds.
  s.Start({}, Nest(20000, &done));
  // The nested chain counts as a single routine, next to the 2000 flat ones.
  EXPECT_EQ(s.Count(), 2001u);
  Frame(0.1f);
  EXPECT_EQ(done, 2000 + 20001);
  EXPECT_EQ(s.Count(), 0u);
}

}  // namespace
}  // namespace engine::test
