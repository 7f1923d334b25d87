#pragma once
// Timed sequences written as C++20 coroutines:
//
//   Sequence Door::openAndClose() {
//     co_await waitSeconds(1);      // game time
//     co_await nextFrame();
//     co_await endOfFrame();
//     co_await waitUntil([this] { return ready; });
//     co_await otherSequence();     // runs a nested sequence to its end
//   }
//
// Coroutine bodies belong in .cpp files, must not be capturing lambdas, and
// must not take reference parameters that may bind to temporaries.
#include <coroutine>
#include <functional>
#include <memory>

namespace bl {

class SequenceRunner;

class Sequence {
 public:
  struct promise_type {
    SequenceRunner* runner = nullptr;
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a sequence runs it to its end before the caller goes on.
  bool await_ready() const noexcept { return !handle_; }
  void await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

enum class WaitKind { None, Seconds, Frame, EndOfFrame, Until, RealSeconds };

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0;
  std::function<bool()> condition;
};

struct SequenceAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};

// Waits this many seconds of game time (at least one frame).
SequenceAwaiter waitSeconds(double seconds);
// Waits this many seconds of real time, unaffected by the time scale.
SequenceAwaiter waitRealSeconds(double seconds);
// Resumes in the next frame, at the same moment of the frame.
SequenceAwaiter nextFrame();
// Resumes after this frame has been rendered.
SequenceAwaiter endOfFrame();
// Resumes in the first frame (from the next one on) in which the condition holds.
SequenceAwaiter waitUntil(std::function<bool()> condition);

}  // namespace bl
