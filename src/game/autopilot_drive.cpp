/*
 * Loads the Level scene, adds the autopilot and steps frames of fixed length until the drive ends,
 * then gathers the outcome in an AutopilotDrive. If the scene or the autopilot fails, started
 * stays false, problem says why and the figures stay zero. Otherwise they are read after the loop,
 * from the driver if it still exists and from Constants.
 */
#include "game/autopilot_drive.h"

#include <chrono>

#include "autopilot/autopilot.h"
#include "autopilot/autopilot_setup.h"
#include "game/bench_frame.h"
#include "platform/core/engine.h"
#include "state/constants.h"

namespace busline {

AutopilotDrive driveLevelByAutopilot(bl::Engine& engine, int level, double giveUpSeconds,
                                     const std::function<bool(const Autopilot&)>& done) {
  AutopilotDrive drive;
  // Set before the load, so that whatever reads it while the scene loads sees this level.
  Constants::levelNum = level;
  if (!engine.scenes().loadSceneNow("Level")) {
    drive.problem = "the scene 'Level' could not be loaded";
    return drive;
  }
  std::string why;
  Autopilot* autopilot = addAutopilot(engine, &why);
  if (!autopilot) {
    drive.problem = "the autopilot cannot drive level " + std::to_string(level) + ": " + why;
    return drive;
  }
  drive.started = true;
  // Tested before each use, since a frame may take the autopilot away.
  bl::Ref<Autopilot> driver = autopilot;
  const double gameStart = engine.time().timePrecise();
  const auto wallStart = std::chrono::steady_clock::now();
  while (driver && driver->state() != Autopilot::State::Off && !done(*driver)) {
    // At 1/60 s of game time a frame, a cap of 900 s is about 54000 frames.
    if (engine.time().timePrecise() - gameStart >= giveUpSeconds) {
      drive.timedOut = true;
      break;
    }
    engine.runFrame(kBenchFrameSeconds);
    ++drive.frames;
  }
  drive.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  drive.gameSeconds = engine.time().timePrecise() - gameStart;
  // In the bay the level completes and takes the bus over: that is the end of the route too.
  drive.parked = (driver && driver->parked()) || Constants::isLevelComplete;
  // Can be true together with parked, when the level completed and the driver is off or gone.
  drive.gaveUp = !driver || driver->state() == Autopilot::State::Off;
  if (driver) {
    drive.gatesPassed = driver->gatesPassed();
    drive.gates = driver->gateCount();
    drive.routeLength = driver->pathLength();
    if (!driver->problem().empty()) drive.problem = driver->problem();
  }
  return drive;
}

}  // namespace busline
