#include "game/startup_bench.h"

#include <chrono>
#include <string>

#include "frontend/main_loading_scene.h"
#include "frontend/scene_flow.h"
#include "platform/core/engine.h"
#include "platform/device/device_facts.h"
#include "platform/render/gl_context.h"
#include "platform/render/render_system.h"
#include "state/constants.h"

namespace busline {

namespace {

using Clock = std::chrono::steady_clock;

// Taken while static objects are made, before main: as close to launch as the program can see.
const Clock::time_point kLaunched = Clock::now();

constexpr double kStartupGiveUpSeconds = 20;  // s of real time to reach a screen before the bench fails
constexpr double kTrafficOutSeconds = 5;      // s: the level's traffic is placed 1.5 s in, then spreads out
constexpr double kLongestFrameSeconds = 0.1;  // s: a slow frame is not allowed to skip game time
constexpr int kStartupTrafficLevel = 1;       // has both kinds of traffic

double millisecondsSinceLaunch() {
  return std::chrono::duration<double, std::milli>(Clock::now() - kLaunched).count();
}

using Memory = bl::ProcessMemory;

// Steps frames in real time, as the window does, until `done` holds after a drawn frame.
class RealTimeFrames {
 public:
  explicit RealTimeFrames(bl::Engine& engine) : engine_(engine) {
    auto* renderer = engine.system<bl::RenderSystem>();
    context_ = renderer ? &renderer->context() : nullptr;
  }

  bool drawing() const { return context_ != nullptr; }
  const char* mode() const { return !context_ ? "headless" : context_->offscreen() ? "offscreen" : "window"; }

  template <typename Done>
  bool runUntil(Done done) {
    const Clock::time_point giveUp = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(kStartupGiveUpSeconds));
    do {
      frame();
      if (done()) return true;
    } while (Clock::now() < giveUp);
    return false;
  }

  void frame() {
    const Clock::time_point now = Clock::now();
    double dt = started_ ? std::chrono::duration<double>(now - last_).count() : 0;
    if (dt > kLongestFrameSeconds) dt = kLongestFrameSeconds;
    started_ = true;
    last_ = now;
    engine_.runFrame(dt);
    if (context_) context_->present();
  }

 private:
  bl::Engine& engine_;
  bl::GlContext* context_ = nullptr;
  Clock::time_point last_;
  bool started_ = false;
};

void printStartupMemory(std::ostream& out, const char* screen, const Memory& m) {
  out << "startup." << screen << "_peak_memory " << m.peakMb << " MB\n";
  out << "startup." << screen << "_resident_memory " << m.residentMb << " MB\n";
  out << "startup." << screen << "_resident_file_memory " << m.residentFilesMb << " MB\n";
}

int startupFailed(std::ostream& out, const std::string& figure, const std::string& why) {
  out << "startup." << figure << " 0 ms (" << why << ")\n";
  out.flush();
  return 1;
}

}  // namespace

int runStartupBench(bl::Engine& engine, std::ostream& out) {
  RealTimeFrames frames(engine);
  const double engineReady = millisecondsSinceLaunch();
  const Memory engineMemory = bl::processMemory();
  out << "startup.mode " << frames.mode() << " name\n";
  out << "startup.engine_ready " << engineReady << " ms\n";
  printStartupMemory(out, "engine", engineMemory);

  if (!engine.scenes().loadSceneNow(scenes::kBoot)) {
    return startupFailed(out, "first_frame", std::string("the scene '") + scenes::kBoot + "' did not load");
  }
  const double bootLoaded = millisecondsSinceLaunch();
  frames.frame();
  const double firstFrame = millisecondsSinceLaunch();
  out << "startup.boot_loaded " << bootLoaded << " ms\n";
  out << "startup.first_frame " << firstFrame << " ms\n";

  const auto active = [&engine](const char* scene) { return engine.scenes().activeSceneName() == scene; };
  if (!frames.runUntil([&] { return active(scenes::kMainMenu); })) {
    return startupFailed(out, "menu_interactive", "the boot screen did not hand over to the main menu");
  }
  const double menu = millisecondsSinceLaunch();
  out << "startup.menu_interactive " << menu << " ms\n";
  // What start-up adds to the boot screen's fixed wait, counted from launch as the player counts.
  out << "startup.menu_past_boot_wait " << menu - MainLoadingScene::kMenuAfterSeconds * 1000 << " ms\n";
  printStartupMemory(out, "menu", bl::processMemory());

  // Straight into a level, as its Play button does once the loading screen's ad is over.
  bl::restartPeakMemory();
  Constants::levelNum = kStartupTrafficLevel;
  const double levelAsked = millisecondsSinceLaunch();
  if (!engine.scenes().loadSceneNow(scenes::kLevel)) {
    return startupFailed(out, "level_first_frame",
                         std::string("the scene '") + scenes::kLevel + "' did not load");
  }
  frames.frame();
  const double levelFirst = millisecondsSinceLaunch();
  out << "startup.level_load " << levelFirst - levelAsked << " ms\n";
  out << "startup.level_first_frame " << levelFirst << " ms\n";
  const double trafficOut = engine.time().timePrecise() + kTrafficOutSeconds;
  frames.runUntil([&] { return engine.time().timePrecise() >= trafficOut; });
  printStartupMemory(out, "level", bl::processMemory());
  out.flush();
  return 0;
}

}  // namespace busline
