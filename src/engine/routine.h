// Timed routines: resumable functions owned by a behaviour that wait a frame or game seconds.
//   Routine Blink::Run() { co_await WaitSeconds{0.5f}; ...; co_await NextFrame{}; }
#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace eng {

struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds } kind = Kind::None;
  float seconds = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { destroy(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { destroy(); }

  Handle release() { return std::exchange(h_, {}); }

 private:
  void destroy() { if (h_) h_.destroy(); }
  Handle h_;
};

namespace detail {
template <RoutineWait::Kind K>
struct WaitAwaiter {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = {K, seconds}; }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resume after the per-frame hooks of the next frame.
struct NextFrame {
  auto operator co_await() const noexcept { return detail::WaitAwaiter<RoutineWait::Kind::NextFrame>{0}; }
};
// Resume in the first frame after this many game seconds, counted from the end of this frame.
struct WaitSeconds {
  float seconds;
  auto operator co_await() const noexcept { return detail::WaitAwaiter<RoutineWait::Kind::Seconds>{seconds}; }
};

}  // namespace eng
