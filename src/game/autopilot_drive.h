#pragma once
// One level of the Level scene, freshly loaded and driven by the autopilot
// frame by frame as the headless runner steps them, until a condition of the
// caller's says the drive is over, the autopilot gives up or a cap of game time
// passes. Shared by the benchmarks that drive whole levels.
#include <functional>
#include <string>

namespace bl {
class Engine;
}

namespace busline {

class Autopilot;

struct AutopilotDrive {
  bool started = false;  // the scene loaded and the autopilot took the bus
  std::string problem;   // why it did not start, or why the autopilot gave up
  double gameSeconds = 0;
  double wallSeconds = 0;
  long frames = 0;
  bool parked = false;  // standing in the level's last bay (or the level took the bus over there)
  bool gaveUp = false;  // the autopilot switched itself off
  bool timedOut = false;
  int gatesPassed = 0;
  int gates = 0;
  double routeLength = 0;  // m
};

// Stops when `done` says so (checked before every frame), when the autopilot gives up, or after
// `giveUpSeconds` of game time.
AutopilotDrive driveLevelByAutopilot(bl::Engine& engine, int level, double giveUpSeconds,
                                     const std::function<bool(const Autopilot&)>& done);

}  // namespace busline
