#pragma once
// The scheduler runs routines and timed calls. The engine owns one (Scheduler::Main());
// tests may make their own. Everything runs on the main thread.
//
// Each frame the main loop calls RunFrame() after the components' Update and
// RunEndOfFrame() after rendering; see routine.h for the frame each wait resumes on.
//
// Guarded against changes while it runs: a routine or timed call started during a pass
// is not run again in that pass (a routine started there runs synchronously up to its
// first co_await, as always); one stopped during a pass is skipped. Stopping a routine
// destroys its coroutine frames (innermost child first), so destructors of their locals
// run at once; a routine stopped while it is itself running (it stopped itself, or a
// routine it started synchronously stopped it) is destroyed as soon as it next suspends.
//
// An exception escaping a routine (or a timed call, or an Until predicate) is logged as
// an error and ends that routine (cancels that timed call); the others carry on.
//
// Stopping an owner's routines (StopAll) and cancelling its timed calls (CancelInvoke)
// are separate: a component whose routines stop on deactivation keeps its pending
// Invokes unless the caller also cancels them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace engine {

struct RoutineHandle {
  uint64_t id = 0;  // 0 names no routine
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  static Scheduler& Main();

  // Starts `routine` for `owner` and runs it synchronously up to its first co_await.
  // The handle of a routine that finished (or failed) during that first run is already
  // not running. An empty routine is refused with a warning.
  RoutineHandle Start(ObjectId owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(ObjectId owner);  // routines only; timed calls stay
  bool IsRunning(RoutineHandle handle) const;
  // The routine being run right now (inside a routine's body), or none.
  RoutineHandle Current() const;

  // Routine phase: resumes the routines whose wait is over, then fires due timed calls.
  void RunFrame();
  // End-of-frame phase: resumes the routines awaiting Wait::EndOfFrame().
  void RunEndOfFrame();

  // Real seconds until the next frame at which a routine or timed call has something to do,
  // assuming the time scale stays as it is: 0 when one waits for the next frame (or polls a
  // predicate, or is due already), infinity when nothing waits at all. Lets an idle main
  // loop sleep instead of running frames that do nothing.
  double RealSecondsUntilDue() const;

  // Running routines (a nested child is part of its parent and is not counted apart).
  size_t Count() const { return live_.size(); }
  // Stops every routine and cancels every timed call.
  void Clear();

  // Timed calls, on game time, fired in the routine phase of the first later frame at
  // which their time has come (the same rule as Wait::Seconds). Several calls may share an
  // owner and name.
  //
  // A repeating call delivers every interval that has come, however the frames fall: a
  // frame that spans n intervals calls it n times in a row, and each target is the
  // previous target plus the rate (never "now" plus the rate), so a clock built on it
  // counts game time exactly at any frame rate. The catch-up calls of one frame all see
  // that frame's Time (time is read once per frame); a call that needs its own moment
  // counts its calls. Cancelling it from inside the function stops the rest of the
  // catch-up. A call due more than kMaxCatchUpCalls times in one frame (a huge time scale,
  // a tiny rate) gets that many, drops the rest and says so in the log, once per call.
  // A rate of zero or less means once per frame.
  static constexpr int kMaxCatchUpCalls = 1000;
  void Invoke(ObjectId owner, std::string name, std::function<void()> fn, float delay);
  void InvokeRepeating(ObjectId owner, std::string name, std::function<void()> fn, float delay,
                       float rate);
  void CancelInvoke(ObjectId owner, const std::string& name);
  void CancelInvoke(ObjectId owner);
  bool IsInvoking(ObjectId owner, const std::string& name) const;
  bool IsInvoking(ObjectId owner) const;

 private:
  struct Entry {
    uint64_t id = 0;
    ObjectId owner;
    std::vector<Routine::Handle> chain;  // outermost first; only back() is waiting
    int executing = 0;                   // > 0 while its code is on the stack
    bool stopRequested = false;
    bool dead = false;                   // frames destroyed; removed at the next compaction
  };
  struct Timed {
    ObjectId owner;
    std::string name;
    std::function<void()> fn;
    double target = 0;
    long frame = 0;
    float rate = 0;
    bool repeating = false;
    bool dead = false;
    bool warnedCatchUp = false;
  };
  // Marks a public call that may run user code; compaction waits until the outermost
  // one returns, so no Entry or Timed is freed while a pointer to it is on the stack.
  struct Busy {
    explicit Busy(Scheduler& s) : s(s) { ++s.busy_; }
    ~Busy() {
      if (--s.busy_ == 0) s.Compact();
    }
    Scheduler& s;
  };

  void Step(Entry* e);            // resumes e's innermost frame and follows children
  void RequestStop(Entry* e);
  void Kill(Entry* e);            // destroys the frames now
  void Compact();
  bool Ready(const PendingWait& w, long frame) const;
  void Fire(Timed* t);            // one call of t's function; a throw cancels t
  void FireRepeating(Timed* t);   // every interval of t that has come, up to the cap
  void AddTimed(ObjectId owner, std::string name, std::function<void()> fn, float delay,
                float rate, bool repeating);

  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<uint64_t, Entry*> live_;
  std::vector<std::unique_ptr<Timed>> timed_;
  std::vector<Entry*> running_;  // stack of routines whose code is executing
  uint64_t nextId_ = 1;
  int busy_ = 0;
  bool inPass_ = false;
  bool needCompact_ = false;
};

}  // namespace engine
