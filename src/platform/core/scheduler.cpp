/*
 * Drives coroutines and delayed method calls from the engine's frame clock. A sequence runs inside
 * start up to its first wait, and later passes resume the runners whose wait has come due.
 * Stopping or cancelling only marks an entry, because game code may ask for it from inside a
 * running pass. Marked runners are erased by sweep once no resume is in progress, marked calls at
 * the end of runDueCalls.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace bl {

SequenceRunner::SequenceRunner(uint64_t id, Component& owner, Sequence::Handle root, int64_t startFrame)
    : id_(id), owner_(owner), waitFrame_(startFrame) {
  root.promise().runner = this;
  stack_.push_back(root);
}

SequenceRunner::~SequenceRunner() {
  // Innermost first, since a nested coroutine may refer to locals of the one awaiting it.
  while (!stack_.empty()) {
    stack_.back().destroy();
    stack_.pop_back();
  }
}

void SequenceRunner::push(Sequence::Handle child) {
  stack_.push_back(child);
  // Tells resume that the top coroutine suspended to run a child, not to wait, so the loop goes
  // straight on with the child.
  pushed_ = true;
}

void SequenceRunner::resume(int64_t frame, double gameTime, double realTime) {
  while (!stack_.empty() && !stopped_) {
    // Cleared before the step, because awaiters fill in the new wait while top.resume() runs.
    wait_ = {};
    pushed_ = false;
    Sequence::Handle top = stack_.back();
    top.resume();
    // The coroutine may have stopped its own runner; its frames stay on the stack until the
    // destructor frees them.
    if (stopped_) return;
    if (top.done()) {
      top.destroy();
      stack_.pop_back();
      // The awaiting parent goes on in the same pass, so the end of a nested sequence costs no
      // frame.
      continue;
    }
    if (pushed_) continue;
    waitFrame_ = frame;
    waitGameStart_ = gameTime;
    waitRealStart_ = realTime;
    return;
  }
}

bool SequenceRunner::dueNow(int64_t frame, double gameTime, double realTime) const {
  // A wait begun in frame 10 is due in frame 11 at the earliest, even for zero seconds.
  if (stopped_ || stack_.empty() || frame <= waitFrame_) return false;
  switch (wait_.kind) {
    case WaitKind::Seconds: return gameTime + Time::kDueSlack >= waitGameStart_ + wait_.seconds;
    case WaitKind::RealSeconds: return realTime + Time::kDueSlack >= waitRealStart_ + wait_.seconds;
    case WaitKind::Until: return !wait_.condition || wait_.condition();
    case WaitKind::Frame:
    case WaitKind::None: return true;
    // Left to resumeWhere(true), which checks the kind itself and so can resume in the frame the
    // wait began.
    case WaitKind::EndOfFrame: return false;
  }
  return false;
}

Scheduler::~Scheduler() = default;

uint64_t Scheduler::start(Component& owner, Sequence sequence) {
  if (!sequence.valid()) return 0;
  if (!owner.object().activeInHierarchy()) {
    engine_.log().warning("sequence not started: object '" + owner.object().path() + "' is inactive");
    return 0;
  }
  const Time& time = engine_.time();
  uint64_t id = nextId_++;
  runners_.push_back(std::make_unique<SequenceRunner>(id, owner, sequence.release(), time.frameCount()));
  SequenceRunner& runner = *runners_.back();
  ++resumeDepth_;
  runner.resume(time.frameCount(), time.timePrecise(), time.realtimeSinceStartup());
  --resumeDepth_;
  sweep();
  // The id is returned even if the sequence has already ended and been swept; 0 means it never
  // started.
  return id;
}

void Scheduler::stop(uint64_t id) {
  for (auto& r : runners_) {
    if (r->id() == id) r->stop();
  }
  sweep();
}

void Scheduler::stopOwnedBy(const Component& owner) {
  for (auto& r : runners_) {
    if (r->owner() == &owner || !r->owner()) r->stop();
  }
  sweep();
}

void Scheduler::stopOnObject(const Object& object) {
  for (auto& r : runners_) {
    Component* c = r->owner();
    if (!c || &c->object() == &object) r->stop();
  }
  sweep();
}

// Erasing a runner destroys its coroutines, which must not happen while one of them is executing.
void Scheduler::sweep() {
  if (resumeDepth_ > 0) return;
  std::erase_if(runners_, [](const auto& r) { return r->finished() || r->isStopped() || !r->owner(); });
}

void Scheduler::resumeWhere(bool endOfFrame) {
  const Time& time = engine_.time();
  int64_t frame = time.frameCount();
  ++resumeDepth_;
  // Sequences started while this pass runs have already run up to their first wait.
  size_t count = runners_.size();
  // Indexed, because a resumed sequence may start others and make runners_ reallocate; the runners
  // themselves stay put behind their unique_ptr.
  for (size_t i = 0; i < count; ++i) {
    SequenceRunner& r = *runners_[i];
    if (r.isStopped() || r.finished() || !r.owner()) continue;
    bool due = endOfFrame ? r.wait().kind == WaitKind::EndOfFrame
                          : r.dueNow(frame, time.timePrecise(), time.realtimeSinceStartup());
    if (due) r.resume(frame, time.timePrecise(), time.realtimeSinceStartup());
  }
  --resumeDepth_;
  sweep();
}

void Scheduler::resumeDueSequences() { resumeWhere(false); }
void Scheduler::resumeEndOfFrame() { resumeWhere(true); }

void Scheduler::invoke(Component& owner, std::string method, double delay, double repeat) {
  const Time& time = engine_.time();
  // A negative delay counts as zero, and the recorded frame keeps the call from running before the
  // next one.
  calls_.push_back({Ref<Component>(owner), std::move(method), time.timePrecise() + std::max(0.0, delay), repeat,
                    time.frameCount()});
}

void Scheduler::cancelInvoke(const Component& owner, std::string_view method) {
  for (auto& c : calls_) {
    if (c.owner.get() == &owner && (method.empty() || c.method == method)) c.cancelled = true;
  }
}

bool Scheduler::isInvoking(const Component& owner, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
    return !c.cancelled && c.owner.get() == &owner && (method.empty() || c.method == method);
  });
}

void Scheduler::runDueCalls() {
  const Time& time = engine_.time();
  size_t count = calls_.size();
  for (size_t i = 0; i < count; ++i) {
    if (calls_[i].cancelled) continue;
    Component* owner = calls_[i].owner.get();
    if (!owner) {
      calls_[i].cancelled = true;
      continue;
    }
    bool due = time.frameCount() > calls_[i].scheduledFrame &&
               time.timePrecise() + Time::kDueSlack >= calls_[i].due;
    if (!due) continue;
    if (calls_[i].repeat > 0) {
      // Counted from the previous due time, so lateness does not add up: due at 2.0 with repeat
      // 0.5 and run at 2.1, it is next due at 2.5. After a long stall it catches up by one call a
      // frame.
      calls_[i].due += calls_[i].repeat;
      calls_[i].scheduledFrame = time.frameCount();
    } else {
      // Marked before the method runs, so the method can schedule itself again without this entry
      // counting as pending.
      calls_[i].cancelled = true;
    }
    std::string method = calls_[i].method;  // the call may add calls and move the vector
    engine_.callMethod(*owner, method, MessageArg{});
  }
  std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled || !c.owner; });
}

}  // namespace bl
