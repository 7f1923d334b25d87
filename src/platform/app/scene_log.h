#pragma once
// Which scenes a run loaded and when, for the run report.
#include <string>
#include <vector>

#include "platform/core/engine_system.h"

namespace bl {

class Engine;

class SceneLog : public EngineSystem {
 public:
  struct Entry {
    double time;  // s of unscaled time at the load
    std::string scene;
  };

  // Adds the log to the engine and records every load from now on.
  static SceneLog& attach(Engine& engine);
  static SceneLog* find(Engine& engine);

  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace bl
