/*
 * Feeds script actions into the engine's input and UI, and requests screenshots as game time
 * reaches them. The hooks hold the engine by reference and Input by pointer, so they must not
 * outlive either. The screenshot queue must be asked before each frame, with the same frame time
 * the frame will use.
 */
#include "platform/app/script_hooks.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/render_world.h"
#include "platform/ui/ui_click.h"

namespace bl {

Script::Hooks scriptHooksFor(Engine& engine) {
  Script::Hooks hooks;
  hooks.click = [&engine](Object& target) { return clickObject(engine, target); };
  Input* input = engine.system<Input>();
  if (!input) return hooks;
  hooks.key = [input](const std::string& key, bool down) {
    if (down)
      input->pressKey(key);
    else
      input->releaseKey(key);
  };
  hooks.pointer = [input](int id, const std::string& phase, float x, float y) {
    // The last branch takes any other phase as a release; the script's checks let only "up" get
    // there.
    if (phase == "down")
      input->pointerDown(id, x, y);
    else if (phase == "drag")
      input->pointerDrag(id, x, y);
    else
      input->pointerUp(id, x, y);
  };
  return hooks;
}

std::string screenshotTargetProblem(const std::string& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(file);
  if (fs::is_directory(target, ec)) return file + " is a folder";
  fs::path folder = target.parent_path();
  // A bare name such as "shot.png" has an empty parent path, which stands for the current folder.
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
  if (access(folder.c_str(), W_OK) != 0) return "the folder " + folder.string() + " is not writable";
  if (fs::exists(target, ec) && access(target.c_str(), W_OK) != 0) return file + " is not writable";
  return "";
}

ScreenshotQueue::ScreenshotQueue(Engine& engine, std::vector<CommandLine::Screenshot> shots)
    : engine_(engine), shots_(std::move(shots)) {
  std::sort(shots_.begin(), shots_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

void ScreenshotQueue::beforeFrame(double frameSeconds) {
  // Predicts the game time at the end of the coming frame: at 1.98 with a 0.02 s frame and scale
  // 1, a shot for 2.0 is due now. At scale 0 the prediction stands still and later shots wait.
  double frameEnd = engine_.time().timePrecise() + frameSeconds * engine_.time().timeScale();
  while (!shots_.empty() && frameEnd + 1e-9 >= shots_.front().time) {
    const std::string& file = shots_.front().file;
    RenderWorld* world = RenderWorld::find(engine_);
    if (!world) {
      engine_.log().error("screenshot " + file + ": nothing is rendered in this run");
    } else {
      bool jpeg = file.ends_with(".jpg") || file.ends_with(".jpeg");
      world->captureScreenshot(file, jpeg ? ImageFileFormat::Jpeg : ImageFileFormat::Png);
    }
    // The shot is dropped even when nothing is rendered, so pending() lists only the times not
    // reached.
    shots_.erase(shots_.begin());
  }
}

}  // namespace bl
