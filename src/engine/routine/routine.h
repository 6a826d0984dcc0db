// Resumable routines as C++20 coroutines.
//
// A routine function returns `Routine` and is lazy until a Scheduler starts
// it; starting runs its first step inside the call. Inside, a routine awaits
// one of six waits:
//   co_await NextFrame();        co_await Seconds(t);
//   co_await Until(cond);        co_await While(cond);
//   co_await EndOfFrame();       co_await handle;   (another routine's RoutineHandle)
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace eng {

class Scheduler;

enum class WaitKind : std::uint8_t { None, Frame, Seconds, Until, While, EndOfFrame, Nested };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;                 // Seconds: world time at which to resume
  std::function<bool()> cond;       // Until / While
  std::uint64_t nested = 0;         // Nested: the routine waited for (0: one frame)
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    std::uint64_t id = 0;  // set by the scheduler when started
    Scheduler* scheduler = nullptr;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})), kind_(std::move(o.kind_)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
      kind_ = std::move(o.kind_);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // The kind name under which the routine is known ("FlipC", "Flash").
  Routine&& Kind(std::string k) && {
    kind_ = std::move(k);
    return std::move(*this);
  }
  const std::string& KindName() const { return kind_; }
  bool Valid() const { return bool(h_); }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
  std::string kind_;
};

// A reference to a started routine; empty when the routine ended within its
// first step. Awaiting an empty handle waits one frame.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct WaitAwaiter {
  WaitState wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
// Seconds need the scheduler's clock, so they are resolved at suspension.
struct SecondsAwaiter {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter NextFrame() { return {{WaitKind::Frame, 0, {}, 0}}; }
inline detail::SecondsAwaiter Seconds(double t) { return {t}; }
inline detail::WaitAwaiter Until(std::function<bool()> cond) { return {{WaitKind::Until, 0, std::move(cond), 0}}; }
inline detail::WaitAwaiter While(std::function<bool()> cond) { return {{WaitKind::While, 0, std::move(cond), 0}}; }
inline detail::WaitAwaiter EndOfFrame() { return {{WaitKind::EndOfFrame, 0, {}, 0}}; }
inline detail::WaitAwaiter operator co_await(RoutineHandle h) { return {{WaitKind::Nested, 0, {}, h.id}}; }

}  // namespace eng
