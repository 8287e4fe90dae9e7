#pragma once
// Multi-frame routines as C++20 coroutines. A function returning `Routine` is started with
// Component::StartCoroutine (or Engine::StartCoroutine); its first step runs at once, up to
// its first co_await. It may wait with:
//   co_await NextFrame();            resume in the routine phase of the next frame
//   co_await WaitForSeconds(s);      resume once s seconds of scaled game time have passed
//   co_await WaitUntil(pred);        resume in the first routine phase where pred() is true
//   co_await handle;                 wait for another running routine to end
//   co_await SomeRoutine();          start a sub-routine on the same owner and wait for it
// It ends when its body returns, when stopped, or when its owner is destroyed or deactivated.
// An exception escaping a step is logged and ends the routine.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace engine {

class Engine;
class Component;
struct RoutineState;

struct NextFrame {};
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitUntil {
  std::function<bool()> pred;
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
};

// Handle on a running routine; stays valid (reads as not running) after the routine ends.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : mState(std::move(s)) {}
  bool IsRunning() const;
  void Stop();
  const std::shared_ptr<RoutineState>& State() const { return mState; }
  explicit operator bool() const { return mState != nullptr; }

 private:
  std::shared_ptr<RoutineState> mState;
};

class Routine {
 public:
  struct promise_type;
  using handle_type = std::coroutine_handle<promise_type>;

  struct WaitRoutine {
    std::shared_ptr<RoutineState> other;
  };
  using Wait = std::variant<std::monostate, NextFrame, double /*until scaled time*/, WaitUntil, WaitRoutine>;

  struct Awaiter {
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Wait wait;
    std::exception_ptr error;
    RoutineState* state = nullptr;  // set when started

    Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    Awaiter await_transform(NextFrame);
    Awaiter await_transform(WaitForSeconds w);
    Awaiter await_transform(WaitUntil w);
    Awaiter await_transform(RoutineHandle h);
    Awaiter await_transform(Routine r);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : mHandle(std::exchange(o.mHandle, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine frame to the caller (the engine's routine list).
  handle_type Release() { return std::exchange(mHandle, {}); }
  explicit operator bool() const { return static_cast<bool>(mHandle); }

 private:
  explicit Routine(handle_type h) : mHandle(h) {}
  handle_type mHandle;
};

}  // namespace engine
