#include "game/startup_bench.h"

#include <chrono>

#include "game/bench_frame.h"
#include "platform/core/engine.h"
#include "platform/device/device_facts.h"
#include "platform/render/gl_context.h"
#include "platform/render/render_system.h"

namespace busline {

namespace {

using Clock = std::chrono::steady_clock;

// Taken while static objects are made, before main: as close to launch as the program can see.
const Clock::time_point kLaunched = Clock::now();

constexpr const char* kBootScene = "CityTest";
constexpr int kSettleFrames = 60;  // frames after the first, for the peak memory of a running scene

double millisecondsSinceLaunch() {
  return std::chrono::duration<double, std::milli>(Clock::now() - kLaunched).count();
}

void frame(bl::Engine& engine, bl::GlContext* context) {
  engine.runFrame(kBenchFrameSeconds);
  if (context) context->present();
}

}  // namespace

int runStartupBench(bl::Engine& engine, std::ostream& out) {
  auto* renderer = engine.system<bl::RenderSystem>();
  bl::GlContext* context = renderer ? &renderer->context() : nullptr;
  const double setUp = millisecondsSinceLaunch();
  const double setUpPeak = bl::peakResidentMemoryMb();
  if (!engine.scenes().loadSceneNow(kBootScene)) {
    out << "startup.scene_loaded 0 ms (the scene '" << kBootScene << "' did not load)\n";
    return 1;
  }
  const double loaded = millisecondsSinceLaunch();
  frame(engine, context);
  const double first = millisecondsSinceLaunch();
  for (int i = 0; i < kSettleFrames; ++i) frame(engine, context);
  out << "startup.drawing " << (context ? 1 : 0) << " bool\n";
  out << "startup.engine_ready " << setUp << " ms\n";
  out << "startup.scene_loaded " << loaded << " ms\n";
  out << "startup.first_frame " << first << " ms\n";
  out << "startup.engine_peak_memory " << setUpPeak << " MB\n";
  out << "startup.peak_memory " << bl::peakResidentMemoryMb() << " MB\n";
  out.flush();
  return 0;
}

}  // namespace busline
