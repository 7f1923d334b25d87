/*
 * Connects coroutines to the SequenceRunner that drives them. Timed awaiters find the runner
 * through the coroutine's promise and leave their request there, while awaiting another Sequence
 * puts its coroutine on the runner's stack. A Sequence destroys its coroutine unless release has
 * handed it on.
 */
#include "platform/core/sequence.h"

#include <cstdio>
#include <exception>

#include "platform/core/scheduler.h"

namespace bl {

void Sequence::promise_type::unhandled_exception() {
  // Game code does not throw; if it does, the sequence ends and the frame goes on.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "[error] a sequence ended with an exception: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "[error] a sequence ended with an unknown exception\n");
  }
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

// Ownership of the child passes to the runner, which destroys it when it ends. Its promise needs
// the runner before the first resume, as its own waits go through that pointer.
void Sequence::await_suspend(Handle parent) {
  SequenceRunner* runner = parent.promise().runner;
  Handle child = release();
  child.promise().runner = runner;
  runner->push(child);
}

void SequenceAwaiter::await_suspend(Sequence::Handle h) { h.promise().runner->setWait(std::move(request)); }

SequenceAwaiter waitSeconds(double seconds) { return {{WaitKind::Seconds, seconds, {}}}; }
SequenceAwaiter waitRealSeconds(double seconds) { return {{WaitKind::RealSeconds, seconds, {}}}; }
SequenceAwaiter nextFrame() { return {{WaitKind::Frame, 0, {}}}; }
SequenceAwaiter endOfFrame() { return {{WaitKind::EndOfFrame, 0, {}}}; }
SequenceAwaiter waitUntil(std::function<bool()> condition) {
  return {{WaitKind::Until, 0, std::move(condition)}};
}

}  // namespace bl
