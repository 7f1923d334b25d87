#include "game/autopilot_bench.h"

#include <chrono>
#include <iostream>
#include <string>

#include "autopilot/autopilot.h"
#include "autopilot/autopilot_setup.h"
#include "game/bench_frame.h"
#include "platform/core/engine.h"
#include "state/constants.h"

namespace busline {

namespace {

constexpr double kGiveUpSeconds = 900;      // s of game time after which the drive counts as failed
constexpr int kLevel = 1;

}  // namespace

int runAutopilotBench(bl::Engine& engine, std::ostream& out) {
  Constants::levelNum = kLevel;
  if (!engine.scenes().loadSceneNow("Level")) {
    std::cerr << "busline: the scene 'Level' could not be loaded\n";
    return 1;
  }
  std::string why;
  Autopilot* autopilot = addAutopilot(engine, &why);
  if (!autopilot) {
    std::cerr << "busline: the autopilot cannot drive level " << kLevel << ": " << why << "\n";
    return 1;
  }
  bl::Ref<Autopilot> driver = autopilot;
  const double gameStart = engine.time().timePrecise();
  const auto wallStart = std::chrono::steady_clock::now();
  long frames = 0;
  while (driver && !driver->parked() && driver->state() != Autopilot::State::Off &&
         engine.time().timePrecise() - gameStart < kGiveUpSeconds) {
    engine.runFrame(kBenchFrameSeconds);
    ++frames;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const double game = engine.time().timePrecise() - gameStart;
  // In the bay the level completes and takes the bus over: that is the end of the route too.
  const bool parked = (driver && driver->parked()) || Constants::isLevelComplete;
  const std::string prefix = "autopilot.level" + std::to_string(kLevel);
  out << prefix << ".game_seconds " << game << " s\n"
      << prefix << ".wall_seconds " << wall << " s\n"
      << prefix << ".realtime_factor " << (wall > 0 ? game / wall : 0) << " x\n"
      << prefix << ".frame " << (frames > 0 ? wall * 1e6 / static_cast<double>(frames) : 0) << " us\n"
      << prefix << ".gates_passed " << (driver ? driver->gatesPassed() : 0) << " count\n"
      << prefix << ".gates " << (driver ? driver->gateCount() : 0) << " count\n"
      << prefix << ".route_length " << (driver ? driver->pathLength() : 0) << " m\n"
      << prefix << ".parked " << (parked ? 1 : 0) << " bool\n"
      << prefix << ".completed " << (Constants::isLevelComplete ? 1 : 0) << " bool\n";
  out.flush();
  if (!parked) {
    std::cerr << "busline: the autopilot did not reach the end of level " << kLevel << "'s route"
              << (driver && !driver->problem().empty() ? ": " + driver->problem() : std::string()) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace busline
