/*
 * Has driveLevelByAutopilot drive one level and prints the figures it returns, one per line with
 * name, value and unit. A drive that did not start prints only its problem to std::cerr and
 * returns 1. One that started prints its figures even if the bus did not park, and the result is
 * then still 1.
 */
#include "game/autopilot_bench.h"

#include <iostream>
#include <string>

#include "autopilot/autopilot.h"
#include "game/autopilot_drive.h"
#include "state/constants.h"

namespace busline {

namespace {

constexpr double kGiveUpSeconds = 900;  // s of game time after which the drive counts as failed
constexpr int kLevel = 1;

}  // namespace

int runAutopilotBench(bl::Engine& engine, std::ostream& out) {
  const AutopilotDrive drive = driveLevelByAutopilot(engine, kLevel, kGiveUpSeconds,
                                                     [](const Autopilot& driver) { return driver.parked(); });
  if (!drive.started) {
    std::cerr << "busline: " << drive.problem << "\n";
    return 1;
  }
  const double wall = drive.wallSeconds;
  const double game = drive.gameSeconds;
  const std::string prefix = "autopilot.level" + std::to_string(kLevel);
  // 90 s of game driven in 30 s of wall time gives a realtime factor of 3 and, over 5400 frames,
  // about 5556 us a frame. A zero wall time or frame count prints 0 instead of dividing by it.
  out << prefix << ".game_seconds " << game << " s\n"
      << prefix << ".wall_seconds " << wall << " s\n"
      << prefix << ".realtime_factor " << (wall > 0 ? game / wall : 0) << " x\n"
      << prefix << ".frame " << (drive.frames > 0 ? wall * 1e6 / static_cast<double>(drive.frames) : 0)
      << " us\n"
      << prefix << ".gates_passed " << drive.gatesPassed << " count\n"
      << prefix << ".gates " << drive.gates << " count\n"
      << prefix << ".route_length " << drive.routeLength << " m\n"
      << prefix << ".parked " << (drive.parked ? 1 : 0) << " bool\n"
      << prefix << ".completed " << (Constants::isLevelComplete ? 1 : 0) << " bool\n";
  out.flush();
  if (!drive.parked) {
    std::cerr << "busline: the autopilot did not reach the end of level " << kLevel << "'s route"
              << (!drive.problem.empty() ? ": " + drive.problem : std::string()) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace busline
