#include "platform/app/script_hooks.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace bl {

Script::Hooks scriptHooksFor(Engine& engine) {
  Script::Hooks hooks;
  hooks.key = [&engine](const std::string& key, bool) {
    engine.log().error("script key '" + key + "': no input module in this build");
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
