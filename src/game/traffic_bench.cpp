/*
 * Finds the cost of each traffic fleet by subtraction. One loaded level runs for three equal
 * stretches of game time: with both fleets, with the AI pool switched off, and with the node-path
 * cars off as well. The time saved between neighbouring stretches, divided by cars and by steps or
 * frames, is the cost of one car. The order matters, because nothing is switched back on or
 * reloaded in between.
 */
#include "game/traffic_bench.h"

#include <chrono>
#include <ctime>
#include <iostream>
#include <vector>

#include "game/bench_frame.h"
#include "platform/core/engine.h"
#include "state/constants.h"
#include "traffic/ai/es_vehicle_ai.h"
#include "traffic/nodepath/traffic_vehicle_script.h"
#include "traffic/traffic_names.h"

namespace busline {

namespace {

constexpr double kBenchSettleSeconds = 4;  // s: the AI fleet is placed 1.5 s in, then settles
constexpr int kMixedTrafficLevel = 1;
// Only a divisor for the per-step figures: nothing here sets the physics rate, so the two have to
// agree.
constexpr double kStepsPerSecond = 50;

// Wall time, and the processor time of this process: on a busy machine the wall figure
// also counts the time others had the core, the processor figure does not.
struct Spent {
  double wall = 0;
  double cpu = 0;
};

double cpuSeconds() {
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Runs whole frames until the game time has passed, so the last one may end slightly after it.
// Both clocks cover the same frames.
Spent runFor(bl::Engine& engine, double seconds) {
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = cpuSeconds();
  const double end = engine.time().timePrecise() + seconds;
  while (engine.time().timePrecise() < end) engine.runFrame(kBenchFrameSeconds);
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          cpuSeconds() - cpuStart};
}

std::vector<bl::Object*> nodePathCars(bl::Engine& engine) {
  std::vector<bl::Object*> cars;
  for (TrafficVehicleScript* c : engine.findObjectsOfType<TrafficVehicleScript>())
    cars.push_back(&c->object());
  return cars;
}

}  // namespace

int runTrafficBench(bl::Engine& engine, std::ostream& out, double seconds) {
  Constants::levelNum = kMixedTrafficLevel;
  if (!engine.scenes().loadSceneNow("Level")) {
    std::cerr << "busline: the scene 'Level' could not be loaded\n";
    return 1;
  }
  runFor(engine, kBenchSettleSeconds);
  const int aiCars = static_cast<int>(engine.findObjectsOfType<ESVehicleAI>().size());
  // The cars are listed while both fleets are on, and this same list is used later to switch them
  // off.
  const std::vector<bl::Object*> npCars = nodePathCars(engine);
  const int nodePath = static_cast<int>(npCars.size());

  const Spent whole = runFor(engine, seconds);
  bl::Object* pool = engine.find(kAiPoolName);
  // Without a pool object nothing is switched off here, and the second stretch still carries the
  // same fleets.
  if (pool) pool->setActive(false);
  const Spent withoutAi = runFor(engine, seconds);
  for (bl::Object* car : npCars) car->setActive(false);
  const Spent neither = runFor(engine, seconds);

  const double frames = seconds / kBenchFrameSeconds;
  const double steps = seconds * kStepsPerSecond;
  // For 10 s there are 500 steps; with 20 cars and 0.1 s saved, 100000 us over 10000 car steps
  // gives 10 us. Timing noise larger than the saving can make the result negative. No cars gives
  // 0.
  auto perAiStep = [&](double all, double less) {
    return aiCars > 0 ? (all - less) * 1e6 / (steps * aiCars) : 0;
  };
  // Compares the second and third stretches, so the AI fleet is off in both and does not enter the
  // figure.
  auto perNodePathFrame = [&](double all, double less) {
    return nodePath > 0 ? (all - less) * 1e6 / (frames * nodePath) : 0;
  };
  out << "traffic.ai_cars " << aiCars << " count\n"
      << "traffic.node_path_cars " << nodePath << " count\n"
      << "traffic.ai_car_per_physics_step " << perAiStep(whole.wall, withoutAi.wall) << " us\n"
      << "traffic.node_path_car_per_frame " << perNodePathFrame(withoutAi.wall, neither.wall) << " us\n"
      << "traffic.realtime_factor " << seconds / whole.wall << " x\n"
      << "traffic.ai_car_seconds_per_wall_second " << aiCars * seconds / whole.wall << " s/s\n"
      << "traffic.realtime_factor_without_traffic " << seconds / neither.wall << " x\n"
      << "traffic.cpu.ai_car_per_physics_step " << perAiStep(whole.cpu, withoutAi.cpu) << " us\n"
      << "traffic.cpu.node_path_car_per_frame " << perNodePathFrame(withoutAi.cpu, neither.cpu) << " us\n"
      << "traffic.cpu.realtime_factor " << seconds / whole.cpu << " x\n"
      << "traffic.cpu.realtime_factor_without_traffic " << seconds / neither.cpu << " x\n";
  out.flush();
  engine.unloadScene();
  return 0;
}

}  // namespace busline
