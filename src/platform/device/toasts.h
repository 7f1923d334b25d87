#pragma once
// Short messages shown near the bottom of the screen, one at a time, each for
// a couple of seconds of unscaled time; the rest wait in a queue. Every toast
// is remembered for the run report.
#include <deque>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/ref.h"

namespace bl {

class Engine;
class Object;

class ToastSystem : public EngineSystem {
 public:
  static constexpr double kShortSeconds = 2.0;  // s of unscaled time a short toast stays
  static constexpr int kOverlaySortOrder = 32000;

  struct Shown {
    double time;  // s of unscaled time when it was asked for
    std::string text;
  };

  explicit ToastSystem(Engine& engine) : engine_(engine) {}
  ~ToastSystem() override;
  static ToastSystem* find(Engine& engine);

  void show(const std::string& text);
  // The toast on screen now, or "".
  const std::string& current() const { return current_; }
  size_t waiting() const { return queue_.size(); }
  const std::vector<Shown>& history() const { return history_; }

  void onBeginFrame() override;

 private:
  void display(const std::string& text);
  void takeDown();

  Engine& engine_;
  std::deque<std::string> queue_;
  std::string current_;
  double shownAt_ = 0;
  Ref<Object> overlay_;
  std::vector<Shown> history_;
};

}  // namespace bl
