// The buses: their handling figures from the driving trials, and what one
// physics step of driving buses costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/game_setup.h"
#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_module.h"
#include "platform/render/render_module.h"
#include "platform/tween/tween_module.h"
#include "vehicle/car_control.h"
#include "vehicle/handling_trials.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sets up an engine with the game's modules and uses it in two ways: to run the handling trials on
// one bus, and to time physics frames with several buses driving. The shared setup adds the asset
// folder and registers the platform modules before the game itself. Buses are found by a template
// path built from their number.
void setUpGame(bl::Engine& engine) {
  engine.log().setPrintLevel(bl::LogLevel::Error);
  engine.addAssetFolder(BUSLINE_ASSETS_DIR);
  bl::registerTweenModule(engine);
  bl::AudioSettings audio;
  audio.output = bl::AudioSettings::Output::Silent;
  bl::registerAudioModule(engine, audio);
  bl::registerPhysicsModule(engine);
  bl::registerRenderModule(engine, {});
  busline::registerGame(engine);
}

std::string busPath(int64_t n) {
  return "Prefabs/Buses/Bus" + std::to_string(n);
}

// Each iteration gives the trials a fresh engine, so nothing carries over from an earlier run. The
// figures are kept outside the loop because the counters are set after it.
void BM_BusHandling(benchmark::State& state) {
  busline::HandlingFigures f;
  for (auto _ : state) {
    bl::Engine engine;
    setUpGame(engine);
    f = busline::measureHandling(engine, busPath(state.range(0)));
  }
  // The reporter prints the part of a counter's name before "_per" as its unit, so this one is
  // shown in s and the next in kmh. Renaming a counter can change its printed unit.
  state.counters["s_per_zero_to_fifty"] = f.zeroToFifty;
  state.counters["kmh_per_top_speed"] = f.topSpeed;
  state.counters["m_per_stop_from_fifty"] = f.stoppingDistance;
  state.counters["m_per_turning_circle"] = f.turningCircle;
  state.counters["degrees_per_full_lock_roll"] = f.fullLockRoll;
  state.counters["degrees_per_full_lock_slip"] = f.fullLockSlip;
  state.counters["us_per_step"] = f.microsecondsPerStep;
}
// The argument is the bus number, 1 to 6 with both ends included.
BENCHMARK(BM_BusHandling)->DenseRange(1, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

// Buses of every kind circling at full lock and walking pace, side by side on flat ground.
void BM_BusesDriving(benchmark::State& state) {
  const int buses = static_cast<int>(state.range(0));
  bl::Engine engine;
  setUpGame(engine);
  bl::Object* ground = engine.createObject("Ground", nullptr, false);
  // The box is 2 m thick and centred at -1, so its top lies at y = 0, the height at which the
  // buses are placed.
  ground->transform().setPosition({0, -1, 0});
  ground->addComponent<bl::BoxCollider>()->setSize({2000, 2, 2000});
  ground->setActive(true);
  std::vector<busline::CarControl*> cars;
  for (int i = 0; i < buses; ++i) {
    // Numbers cycle from 1 to 6, so the case with six buses has one of each and the case with one
    // uses Bus1.
    bl::Object* bus = engine.instantiate(busPath(1 + i % 6));
    if (!bus) {
      state.SkipWithError("a bus template did not load");
      return;
    }
    // Buses stand 60 m apart, twelve to a row, so six of them fill x = -400 to -100 in the first
    // row.
    bus->transform().setPosition(
        {-400.0f + 60.0f * static_cast<float>(i % 12), 0, -400.0f + 60.0f * (i / 12)});
    cars.push_back(bus->getComponent<busline::CarControl>());
  }
  engine.runFrame(0.02);
  for (busline::CarControl* car : cars) {
    // Sounds are switched on so that their work is part of the frame, while setUpGame has chosen
    // silent output.
    car->EnableSounds();
    car->applyInput({0.3f, 1, false});
  }
  // Two simulated seconds pass before timing, so the measured frames have buses already under way.
  for (int i = 0; i < 100; ++i) engine.runFrame(0.02);
  double seconds = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    engine.runFrame(0.02);  // one physics step
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  // A step is one bus in one frame, which makes the cases with one and six buses comparable.
  const double steps = static_cast<double>(state.iterations()) * buses;
  state.counters["us_per_bus_step"] = seconds * 1e6 / steps;
}
BENCHMARK(BM_BusesDriving)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace
