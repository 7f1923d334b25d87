#pragma once
// Runs timed sequences and delayed calls for the engine.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace bl {

class Component;
class Engine;
class Object;

// One running sequence with its stack of nested sequences.
class SequenceRunner {
 public:
  SequenceRunner(uint64_t id, Component& owner, Sequence::Handle root, int64_t startFrame);
  ~SequenceRunner();
  SequenceRunner(const SequenceRunner&) = delete;
  SequenceRunner& operator=(const SequenceRunner&) = delete;

  // Resumes the innermost sequence until it waits again or everything ends.
  void resume(int64_t frame, double gameTime, double realTime);
  bool finished() const { return stack_.empty(); }

  uint64_t id() const { return id_; }
  Component* owner() const { return owner_.get(); }
  const WaitRequest& wait() const { return wait_; }
  bool dueNow(int64_t frame, double gameTime, double realTime) const;

  // Called by awaiters from inside the coroutine.
  void setWait(WaitRequest request) { wait_ = std::move(request); }
  void push(Sequence::Handle child);
  void stop() { stopped_ = true; }
  bool isStopped() const { return stopped_; }

 private:
  uint64_t id_;
  Ref<Component> owner_;
  std::vector<Sequence::Handle> stack_;
  WaitRequest wait_;
  int64_t waitFrame_ = 0;  // frame in which the current wait began
  double waitGameStart_ = 0;
  double waitRealStart_ = 0;
  bool pushed_ = false;
  bool stopped_ = false;
};

class Scheduler {
 public:
  explicit Scheduler(Engine& engine) : engine_(engine) {}
  ~Scheduler();

  uint64_t start(Component& owner, Sequence sequence);
  void stop(uint64_t id);
  void stopOwnedBy(const Component& owner);
  void stopOnObject(const Object& object);

  void invoke(Component& owner, std::string method, double delay, double repeat);
  void cancelInvoke(const Component& owner, std::string_view method);  // empty: all of them
  bool isInvoking(const Component& owner, std::string_view method) const;

  // Frame moments.
  void resumeDueSequences();
  void runDueCalls();
  void resumeEndOfFrame();

  size_t sequenceCount() const { return runners_.size(); }

 private:
  struct DelayedCall {
    Ref<Component> owner;
    std::string method;
    double due;
    double repeat;  // s; 0 or less for a single call
    int64_t scheduledFrame;
    bool cancelled = false;
  };

  void resumeWhere(bool endOfFrame);
  void sweep();

  Engine& engine_;
  std::vector<std::unique_ptr<SequenceRunner>> runners_;
  std::vector<DelayedCall> calls_;
  uint64_t nextId_ = 1;
  int resumeDepth_ = 0;
};

}  // namespace bl
