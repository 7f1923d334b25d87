/*
 * Looks up the benchmark named in the options, runs it with std::cout for its results and passes
 * its exit status on.
 */
#include "game/game_bench.h"

#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "content/city/city_benchmark.h"
#include "game/autopilot_bench.h"
#include "game/frame_bench.h"
#include "game/levels_bench.h"
#include "game/startup_bench.h"
#include "game/step_bench.h"
#include "game/traffic_bench.h"
#include "platform/app/command_line.h"
#include "vehicle/handling_bench.h"

namespace busline {

int runGameBench(bl::Engine& engine, const bl::CommandLine& options) {
  // Benchmarks that take options are wrapped in lambdas to give all entries one signature. The
  // lambdas hold options by reference, which works because the map lives no longer than this call.
  const std::map<std::string, std::function<int(bl::Engine&, std::ostream&)>> benches = {
      {"autopilot", runAutopilotBench},
      {"city", runCityBenchmark},
      {"city-step",
       [&options](bl::Engine& engine, std::ostream& out) {
         // Without a seconds option this runs for 60, the traffic benchmark below for 30.
         return runStepBench(engine, out, options.seconds.value_or(60));
       }},
      {"handling", runHandlingBench},
      {"levels",
       [&options](bl::Engine& e, std::ostream& out) {
         return runLevelsBench(e, out, options.level, options.seed);
       }},
      {"frame", runFrameBench},
      {"startup", runStartupBench},
      {"traffic",
       [&options](bl::Engine& e, std::ostream& out) {
         return runTrafficBench(e, out, options.seconds.value_or(30));
       }},
  };
  auto it = benches.find(options.bench);
  if (it != benches.end()) return it->second(engine, std::cout);
  std::string known;
  // The map iterates in name order, so the list reads autopilot, city, city-step, frame and so on;
  // the comma goes before each name but the first.
  for (const auto& [name, run] : benches) known += (known.empty() ? "" : ", ") + name;
  std::cerr << "busline: unknown benchmark '" << options.bench << "' (known: " << known << ")\n";
  return 2;
}

}  // namespace busline
