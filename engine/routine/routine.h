#pragma once
// Routines: game sequences written as C++20 coroutines.
//
//   engine::Routine Blink(Ref<Sprite> sprite, int times) {
//     for (int i = 0; i < times; ++i) {
//       co_await engine::Wait::Seconds(0.2f);
//       if (!sprite) co_return;          // a Ref, never a raw pointer, across a co_await
//       sprite->Toggle();
//     }
//   }
//   scheduler.Start(owner, Blink(Ref<Sprite>(this), 3));
//
// Rules for writing a routine (both are use-after-scope bugs the compiler won't catch):
// - Take every parameter by value (or as a Ref / pointer to something that outlives the
//   routine). A reference parameter refers to the caller's object, which is usually gone
//   by the time the routine resumes; only by-value parameters are copied into the frame.
// - Never make a capturing lambda a coroutine (`[&]() -> Routine { ... }()`): the frame
//   keeps a pointer to the lambda object, a temporary that dies at the end of the full
//   expression. Write a free or member function and pass the state as parameters.
//   (Capturing lambdas as Wait::Until predicates are fine: they are ordinary functions
//   stored in the routine's frame.)
//
// A Routine does nothing until it is handed to a Scheduler. Scheduler::Start runs it at
// once up to its first co_await; from then on only the scheduler's loop resumes it, never
// another coroutine (no symmetric transfer), so any number of routines may finish in the
// same frame without growing the stack.
//
// Which frame each wait resumes on, for the frame order
//   Time::Advance → Update → Scheduler::RunFrame → LateUpdate → render → RunEndOfFrame:
// - Wait::NextFrame(): the RunFrame of the next frame (Time::frameCount + 1), wherever it
//   was awaited (in Update, in RunFrame or in RunEndOfFrame).
// - Wait::Seconds(s): the first RunFrame of a later frame in which Time::time has reached
//   (awaited at time + s), with a 0.1 ms tolerance against float drift in the frame times.
//   Game time: with Time::timeScale 0 it never elapses. s <= 0 behaves as NextFrame.
// - Wait::Realtime(s): the same against Time::realtimeSinceStartup (ignores timeScale).
// - Wait::Until(pred): pred is first checked in the next frame's RunFrame, then once per
//   RunFrame; the routine resumes in the first RunFrame where it returns true.
// - Wait::EndOfFrame(): the RunEndOfFrame of the same frame; awaited inside
//   RunEndOfFrame, the RunEndOfFrame of the next frame.
// - co_await child: the child starts at once (synchronously, up to its first co_await)
//   as part of the same routine, so it has the same owner and stops with the parent.
//   When the child finishes, the parent continues immediately, in the same phase of the
//   same frame (a child that never suspends behaves like a function call). An exception
//   escaping the child is rethrown from the parent's co_await.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Routine;

// What a suspended routine is waiting for. Filled in by the awaiters below and read by
// the scheduler; application code only uses the Wait:: factories.
enum class WaitKind { None, NextFrame, Seconds, Realtime, Until, EndOfFrame, Child };

struct PendingWait {
  WaitKind kind = WaitKind::None;
  double target = 0;            // Seconds: Time::time; Realtime: realtimeSinceStartup
  long frame = 0;               // Time::frameCount when the wait began
  std::function<bool()> pred;   // Until
};

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // False for a default-constructed or moved-from routine.
  bool Valid() const { return static_cast<bool>(handle_); }
  // Gives up ownership of the coroutine frame (the scheduler takes it over).
  Handle Release() { return std::exchange(handle_, {}); }

  struct ChildAwaiter;
  // `co_await SomeRoutine(...)` inside a routine runs it as a nested child.
  ChildAwaiter operator co_await() &&;

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct Routine::promise_type {
  PendingWait wait;
  Routine pendingChild;             // set by `co_await child`, taken by the scheduler
  std::exception_ptr error;         // escaped this coroutine
  std::exception_ptr childError;    // escaped the awaited child; rethrown in the parent

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  // The scheduler sees done() and destroys the frame itself.
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }
};

struct Routine::ChildAwaiter {
  Routine child;
  Handle parent;
  bool await_ready() const noexcept { return !child.Valid(); }
  void await_suspend(Handle h) noexcept {
    parent = h;
    h.promise().wait = PendingWait{};
    h.promise().wait.kind = WaitKind::Child;
    h.promise().pendingChild = std::move(child);
  }
  void await_resume() {
    if (!parent) return;
    if (auto e = std::exchange(parent.promise().childError, nullptr)) std::rethrow_exception(e);
  }
};

inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this), {}}; }

// The waits a routine can co_await. Each is a small awaiter that records what to wait
// for in the routine's promise; the scheduler decides when to resume.
class Wait {
 public:
  static Wait NextFrame() { return Wait(WaitKind::NextFrame, 0, {}); }
  static Wait Seconds(float seconds) { return Wait(WaitKind::Seconds, seconds, {}); }
  static Wait Realtime(float seconds) { return Wait(WaitKind::Realtime, seconds, {}); }
  static Wait Until(std::function<bool()> pred) { return Wait(WaitKind::Until, 0, std::move(pred)); }
  static Wait EndOfFrame() { return Wait(WaitKind::EndOfFrame, 0, {}); }

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);  // scheduler.cpp: reads the clock
  void await_resume() const noexcept {}

 private:
  Wait(WaitKind kind, float seconds, std::function<bool()> pred)
      : kind_(kind), seconds_(seconds), pred_(std::move(pred)) {}
  WaitKind kind_;
  float seconds_;
  std::function<bool()> pred_;
};

}  // namespace engine
