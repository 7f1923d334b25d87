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
class ScreenshotQueue {
 public:
  ScreenshotQueue(Engine& engine, std::vector<CommandLine::Screenshot> shots);
  void beforeFrame(double frameSeconds);

 private:
  Engine& engine_;
  std::vector<CommandLine::Screenshot> shots_;
};

}  // namespace bl
