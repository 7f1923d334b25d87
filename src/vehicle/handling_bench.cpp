/*
 * Runs the handling trials on the templates Bus1 to Bus6 in turn and prints one line per figure. A
 * bus that fails does not stop the run: the rest are still measured, and the failure shows in the
 * returned status.
 */
#include "vehicle/handling_bench.h"

#include <iostream>
#include <string>

#include "platform/core/engine.h"
#include "vehicle/handling_trials.h"

namespace busline {

namespace {

constexpr int kBuses = 6;

}  // namespace

int runHandlingBench(bl::Engine& engine, std::ostream& out) {
  int status = 0;
  for (int n = 1; n <= kBuses; ++n) {
    const std::string name = "Bus" + std::to_string(n);
    const std::string path = "Prefabs/Buses/" + name;
    if (!engine.templates().hasTemplate(path)) {
      // Goes to stderr so that `out` carries nothing but figure lines.
      std::cerr << "busline: no bus template '" << path << "'\n";
      status = 1;
      continue;
    }
    const HandlingFigures f = measureHandling(engine, path);
    out << name << "/zero_to_fifty " << f.zeroToFifty << " s\n"
        << name << "/top_speed " << f.topSpeed << " km/h\n"
        << name << "/reverse_top_speed " << f.reverseTopSpeed << " km/h\n"
        << name << "/stopping_distance " << f.stoppingDistance << " m\n"
        << name << "/coast_down " << f.coastDownTime << " s\n"
        << name << "/reverse_coast_gain " << f.reverseCoastGain << " km/h\n"
        << name << "/turning_circle " << f.turningCircle << " m\n"
        << name << "/full_lock_roll " << f.fullLockRoll << " degrees\n"
        << name << "/full_lock_slip " << f.fullLockSlip << " degrees\n"
        << name << "/handbrake_slide " << f.handbrakeSlide << " degrees\n"
        << name << "/handbrake_distance " << f.handbrakeDistance << " m\n"
        << name << "/slope_creep " << f.slopeCreep << " m\n"
        << name << "/step_cost " << f.microsecondsPerStep << " us\n";
    // A negative value means the trial never reached its goal. Only these two figures are checked;
    // the others are printed as they come and leave the status alone.
    if (f.zeroToFifty < 0 || f.stoppingDistance < 0) status = 1;
  }
  out.flush();
  return status;
}

}  // namespace busline
