#pragma once
// Connects a script's keys, pointers and clicks to the input and UI modules.
#include <string>
#include <vector>

#include "platform/app/command_line.h"
#include "platform/app/script.h"

namespace bl {

class Engine;

Script::Hooks scriptHooksFor(Engine& engine);

// Writes the screen at the game times asked for on the command line: the
// first frame that ends at or after the time is the one written.
// Empty when a picture can be written to `file`; otherwise why not (no such folder, a folder, not writable).
std::string screenshotTargetProblem(const std::string& file);

class ScreenshotQueue {
 public:
  ScreenshotQueue(Engine& engine, std::vector<CommandLine::Screenshot> shots);
  void beforeFrame(double frameSeconds);
  // The shots whose time the run never reached.
  const std::vector<CommandLine::Screenshot>& pending() const { return shots_; }

 private:
  Engine& engine_;
  std::vector<CommandLine::Screenshot> shots_;
};

}  // namespace bl
