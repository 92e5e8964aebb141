#include "engine/routine/scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Frame times are floats summed into a double clock, so fifty frames of 0.01 s add up to
// a hair under 0.5 s. A wait counts as elapsed this close to its target; 0.1 ms is far
// below any frame time, so it never lets a wait end a frame early.
constexpr double kTimeEpsilon = 1e-4;

std::string Describe(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown exception";
  }
}

std::string OwnerText(ObjectId owner) {
  return "object " + std::to_string(owner.index) + ":" + std::to_string(owner.generation);
}

}  // namespace

void Wait::await_suspend(Routine::Handle h) {
  PendingWait& w = h.promise().wait;
  w = PendingWait{};
  w.kind = kind_;
  w.frame = Time::frameCount;
  switch (kind_) {
    case WaitKind::Seconds: w.target = Time::time + std::max(0.0f, seconds_); break;
    case WaitKind::Realtime: w.target = Time::realtimeSinceStartup + std::max(0.0f, seconds_); break;
    case WaitKind::Until:
      if (pred_) {
        w.pred = std::move(pred_);
      } else {
        Log::Error("Wait::Until without a predicate: waiting one frame instead");
        w.kind = WaitKind::NextFrame;
      }
      break;
    default: break;
  }
}

Scheduler::~Scheduler() { Clear(); }

Scheduler& Scheduler::Main() {
  // Never destroyed: components freed during exit still stop their routines here.
  static Scheduler* main = new Scheduler;
  return *main;
}

RoutineHandle Scheduler::Start(ObjectId owner, Routine routine) {
  if (!routine.Valid()) {
    Log::Warning("Scheduler::Start: empty routine for " + OwnerText(owner) + " ignored");
    return {};
  }
  Busy busy(*this);
  auto entry = std::make_unique<Entry>();
  Entry* e = entry.get();
  e->id = nextId_++;
  e->owner = owner;
  e->chain.push_back(routine.Release());
  entries_.push_back(std::move(entry));
  live_[e->id] = e;
  RoutineHandle handle{e->id};
  Step(e);
  return handle;
}

void Scheduler::Step(Entry* e) {
  ++e->executing;
  running_.push_back(e);
  auto resume = [](Routine::Handle h) {
    h.promise().wait = PendingWait{};
    h.promise().wait.frame = Time::frameCount;
    h.resume();
  };
  bool finished = false;
  resume(e->chain.back());
  // Follow the chain here rather than from inside the coroutines: starting a child and
  // continuing a parent after its child are plain loop iterations, so the stack stays
  // flat however deep the nesting and however many routines finish at once.
  while (!e->stopRequested) {
    Routine::Handle h = e->chain.back();
    Routine::promise_type& p = h.promise();
    if (p.pendingChild.Valid()) {
      Routine::Handle child = p.pendingChild.Release();
      e->chain.push_back(child);
      resume(child);
      continue;
    }
    if (!h.done()) break;  // waiting
    std::exception_ptr error = p.error;
    e->chain.pop_back();
    h.destroy();
    if (e->chain.empty()) {
      if (error) Log::Error("Routine of " + OwnerText(e->owner) + " ended by an exception: " + Describe(error));
      finished = true;
      break;
    }
    e->chain.back().promise().childError = error;
    resume(e->chain.back());
  }
  running_.pop_back();
  --e->executing;
  if (finished || (e->stopRequested && e->executing == 0)) Kill(e);
}

void Scheduler::RequestStop(Entry* e) {
  if (e->dead || e->stopRequested) return;
  e->stopRequested = true;
  live_.erase(e->id);
  if (e->executing == 0) Kill(e);
}

void Scheduler::Kill(Entry* e) {
  if (e->dead) return;
  e->dead = true;
  e->stopRequested = true;
  live_.erase(e->id);
  needCompact_ = true;
  // Destructors of the routine's locals run here and may start or stop routines; the
  // entry is already marked, and nothing is freed before the outermost call returns.
  std::vector<Routine::Handle> chain = std::move(e->chain);
  e->chain.clear();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}

void Scheduler::Compact() {
  if (!needCompact_) return;
  needCompact_ = false;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->dead; }),
                 entries_.end());
  timed_.erase(std::remove_if(timed_.begin(), timed_.end(), [](const auto& t) { return t->dead; }),
               timed_.end());
}

void Scheduler::Stop(RoutineHandle handle) {
  auto it = live_.find(handle.id);
  if (it == live_.end()) return;
  Busy busy(*this);
  RequestStop(it->second);
}

void Scheduler::StopAll(ObjectId owner) {
  Busy busy(*this);
  // Routines started by destructors while stopping are left alone (no endless restart).
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry* e = entries_[i].get();
    if (e->owner == owner) RequestStop(e);
  }
}

bool Scheduler::IsRunning(RoutineHandle handle) const { return live_.count(handle.id) != 0; }

RoutineHandle Scheduler::Current() const {
  return running_.empty() ? RoutineHandle{} : RoutineHandle{running_.back()->id};
}

bool Scheduler::Ready(const PendingWait& w, long frame) const {
  if (frame <= w.frame) return false;
  switch (w.kind) {
    case WaitKind::None:  // an awaitable of another kind: treated as one frame
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return Time::time + kTimeEpsilon >= w.target;
    case WaitKind::Realtime: return Time::realtimeSinceStartup + kTimeEpsilon >= w.target;
    case WaitKind::Until: return w.pred();
    case WaitKind::EndOfFrame:
    case WaitKind::Child: return false;
  }
  return false;
}

double Scheduler::RealSecondsUntilDue() const {
  double soonest = std::numeric_limits<double>::infinity();
  auto gameToReal = [](double target) {
    double left = target - Time::time;
    if (left <= 0) return 0.0;
    return Time::timeScale > 0 ? left / Time::timeScale : std::numeric_limits<double>::infinity();
  };
  for (const auto& e : entries_) {
    if (e->dead || e->stopRequested || e->chain.empty()) continue;
    const PendingWait& w = e->chain.back().promise().wait;
    switch (w.kind) {
      case WaitKind::Seconds: soonest = std::min(soonest, gameToReal(w.target)); break;
      case WaitKind::Realtime: soonest = std::min(soonest, std::max(0.0, w.target - Time::realtimeSinceStartup)); break;
      case WaitKind::Child: break;  // the child's own wait counts
      default: return 0;          // next frame, end of frame, a predicate
    }
  }
  for (const auto& t : timed_) {
    if (t->dead) continue;
    if (t->repeating && t->rate <= 0) return 0;
    soonest = std::min(soonest, gameToReal(t->target));
  }
  return soonest;
}

void Scheduler::RunFrame() {
  if (inPass_) {
    Log::Error("Scheduler::RunFrame called from inside a scheduler pass: ignored");
    return;
  }
  Busy busy(*this);
  inPass_ = true;
  const long frame = Time::frameCount;
  const size_t n = entries_.size();  // routines started during the pass wait for the next
  for (size_t i = 0; i < n; ++i) {
    Entry* e = entries_[i].get();
    if (e->dead || e->stopRequested || e->executing) continue;
    const PendingWait& w = e->chain.back().promise().wait;
    bool ready = false;
    // The predicate lives in the routine's frame: keep the frame alive while it runs, even
    // if it stops its own routine.
    ++e->executing;
    try {
      ready = Ready(w, frame);
    } catch (...) {
      Log::Error("Wait::Until predicate of " + OwnerText(e->owner) + " threw: " +
                 Describe(std::current_exception()));
      e->stopRequested = true;
      live_.erase(e->id);
    }
    --e->executing;
    if (e->stopRequested) {
      Kill(e);
      continue;
    }
    if (ready) Step(e);
  }

  const size_t m = timed_.size();  // calls scheduled during the pass wait for the next
  for (size_t i = 0; i < m; ++i) {
    Timed* t = timed_[i].get();
    if (t->dead || frame <= t->frame || Time::time + kTimeEpsilon < t->target) continue;
    t->frame = frame;
    if (t->repeating) {
      FireRepeating(t);
    } else {
      t->dead = true;  // cancelled before it runs, so IsInvoking inside it reads false
      needCompact_ = true;
      Fire(t);
    }
  }
  inPass_ = false;
}

void Scheduler::Fire(Timed* t) {
  try {
    t->fn();
  } catch (...) {
    Log::Error("Invoke '" + t->name + "' of " + OwnerText(t->owner) + " threw: " +
               Describe(std::current_exception()));
    t->dead = true;
    needCompact_ = true;
  }
}

void Scheduler::FireRepeating(Timed* t) {
  if (!(t->rate > 0)) {
    Fire(t);
    return;
  }
  const double now = Time::time + kTimeEpsilon;
  for (int calls = 0; !t->dead && t->target <= now; ++calls) {
    if (calls == kMaxCatchUpCalls) {
      // Skip whole intervals, so the call stays on its own beat.
      double missed = std::floor((now - t->target) / t->rate) + 1;
      t->target += missed * t->rate;
      if (!t->warnedCatchUp) {
        t->warnedCatchUp = true;
        Log::Warning("InvokeRepeating '" + t->name + "' of " + OwnerText(t->owner) + ": more than " +
                     std::to_string(kMaxCatchUpCalls) + " calls due in one frame, " +
                     std::to_string(static_cast<long long>(missed)) + " dropped");
      }
      return;
    }
    // The next target first: the function may read IsInvoking or cancel itself.
    t->target += t->rate;
    Fire(t);
  }
}

void Scheduler::RunEndOfFrame() {
  if (inPass_) {
    Log::Error("Scheduler::RunEndOfFrame called from inside a scheduler pass: ignored");
    return;
  }
  Busy busy(*this);
  inPass_ = true;
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry* e = entries_[i].get();
    if (e->dead || e->stopRequested || e->executing) continue;
    if (e->chain.back().promise().wait.kind == WaitKind::EndOfFrame) Step(e);
  }
  inPass_ = false;
}

void Scheduler::Clear() {
  Busy busy(*this);
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) RequestStop(entries_[i].get());
  for (auto& t : timed_) t->dead = true;
  needCompact_ = true;
}

void Scheduler::AddTimed(ObjectId owner, std::string name, std::function<void()> fn, float delay,
                         float rate, bool repeating) {
  if (!fn) {
    Log::Warning("Invoke '" + name + "' of " + OwnerText(owner) + " has no function: ignored");
    return;
  }
  auto t = std::make_unique<Timed>();
  t->owner = owner;
  t->name = std::move(name);
  t->fn = std::move(fn);
  t->target = Time::time + std::max(0.0f, delay);
  t->frame = Time::frameCount;
  t->rate = rate;
  t->repeating = repeating;
  timed_.push_back(std::move(t));
}

void Scheduler::Invoke(ObjectId owner, std::string name, std::function<void()> fn, float delay) {
  AddTimed(owner, std::move(name), std::move(fn), delay, 0, false);
}

void Scheduler::InvokeRepeating(ObjectId owner, std::string name, std::function<void()> fn, float delay,
                                float rate) {
  if (!(rate > 0)) {
    Log::Warning("InvokeRepeating '" + name + "' of " + OwnerText(owner) + ": rate " +
                 std::to_string(rate) + " is not positive, calling it once per frame");
    rate = 0;
  }
  AddTimed(owner, std::move(name), std::move(fn), delay, rate, true);
}

void Scheduler::CancelInvoke(ObjectId owner, const std::string& name) {
  for (auto& t : timed_) {
    if (!t->dead && t->owner == owner && t->name == name) {
      t->dead = true;
      needCompact_ = true;
    }
  }
  if (busy_ == 0) Compact();
}

void Scheduler::CancelInvoke(ObjectId owner) {
  for (auto& t : timed_) {
    if (!t->dead && t->owner == owner) {
      t->dead = true;
      needCompact_ = true;
    }
  }
  if (busy_ == 0) Compact();
}

bool Scheduler::IsInvoking(ObjectId owner, const std::string& name) const {
  return std::any_of(timed_.begin(), timed_.end(),
                     [&](const auto& t) { return !t->dead && t->owner == owner && t->name == name; });
}

bool Scheduler::IsInvoking(ObjectId owner) const {
  return std::any_of(timed_.begin(), timed_.end(), [&](const auto& t) { return !t->dead && t->owner == owner; });
}

}  // namespace engine
