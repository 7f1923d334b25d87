/*
 * Keeps an in-memory event log, mirrored to a file when there is a data folder, and runs
 * dependency continuations on one worker thread. checkAndFixDependencies() queues a continuation,
 * work() takes them one by one, and flush() waits for the queue to drain. The queue and the event
 * state have separate mutexes, so a continuation can log events while others are queued.
 */
#include "platform/ads/sim_analytics.h"

#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

namespace bl::ads {

namespace {

class SimAnalytics : public Analytics {
 public:
  explicit SimAnalytics(std::filesystem::path dataFolder) : file_(std::move(dataFolder)) {
    if (!file_.empty()) file_ /= "analytics.jsonl";
    // Started last, when every member the thread uses has been constructed.
    worker_ = std::thread([this] { work(); });
  }
  ~SimAnalytics() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }

  void checkAndFixDependencies(std::function<void(DependencyStatus)> then) override {
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(then));
    }
    wake_.notify_all();
  }
  void setCollectionEnabled(bool enabled) override {
    std::lock_guard lock(stateMutex_);
    collecting_ = enabled;
  }
  void logEvent(const std::string& name) override {
    std::lock_guard lock(stateMutex_);
    // Collection starts switched off, and events logged before it is enabled are dropped, not kept
    // for later.
    if (!collecting_) return;
    events_.push_back(name);
    if (file_.empty()) return;
    std::error_code ec;
    // The error_code overload does not throw; if the folder or file cannot be written, the event
    // still stays in memory.
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    // The event is already in the list, so seq starts at 1 for each object, even when the file has
    // older lines.
    nlohmann::json line = {{"seq", events_.size()}, {"name", name}};
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  }
  void flush() override {
    std::unique_lock lock(mutex_);
    // busy_ covers a task that has left the queue but is still running. A continuation must not
    // call flush(): it would wait for itself.
    idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
  }
  std::vector<std::string> loggedEvents() const override {
    std::lock_guard lock(stateMutex_);
    return events_;
  }

 private:
  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      // Stopping alone does not end the loop: tasks still queued at destruction run first.
      if (tasks_.empty()) return;
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      busy_ = true;
      lock.unlock();
      // The checks have nothing to fetch on this machine: the dependencies are always there.
      if (task) task(DependencyStatus::Available);
      lock.lock();
      busy_ = false;
      if (tasks_.empty()) idle_.notify_all();
    }
  }

  std::filesystem::path file_;
  std::mutex mutex_;  // the task queue
  std::condition_variable wake_, idle_;
  std::deque<std::function<void(DependencyStatus)>> tasks_;
  bool busy_ = false;
  bool stopping_ = false;
  mutable std::mutex stateMutex_;  // what the continuations touch
  bool collecting_ = false;
  std::vector<std::string> events_;
  std::thread worker_;
};

}  // namespace

std::unique_ptr<Analytics> makeSimulatedAnalytics(std::filesystem::path dataFolder) {
  return std::make_unique<SimAnalytics>(std::move(dataFolder));
}

}  // namespace bl::ads
