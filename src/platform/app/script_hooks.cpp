#include "platform/app/script_hooks.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace bl {

Script::Hooks scriptHooksFor(Engine& engine) {
  Script::Hooks hooks;
  Input* input = engine.system<Input>();
  if (!input) return hooks;
  hooks.key = [input](const std::string& key, bool down) {
    if (down) input->pressKey(key);
    else input->releaseKey(key);
  };
  hooks.pointer = [input](int id, const std::string& phase, float x, float y) {
    if (phase == "down") input->pointerDown(id, x, y);
    else if (phase == "drag") input->pointerDrag(id, x, y);
    else input->pointerUp(id, x, y);
  };
  return hooks;
}

ScreenshotQueue::ScreenshotQueue(Engine& engine, std::vector<CommandLine::Screenshot> shots)
    : engine_(engine), shots_(std::move(shots)) {
  std::sort(shots_.begin(), shots_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

void ScreenshotQueue::afterFrame() {
  while (!shots_.empty() && engine_.time().timePrecise() + 1e-9 >= shots_.front().time) {
    engine_.log().error("screenshot " + shots_.front().file + ": nothing is rendered in this run");
    shots_.erase(shots_.begin());
  }
}

}  // namespace bl
