/*
 * Measures how fast the whole game runs while one bus repeats a fixed drive in two scenes. For
 * each scene it loads the scene, attaches a component that feeds the script to the bus after every
 * frame, lets things settle, then times fixed-length frames until enough game time has passed.
 * Physics cost comes from counters read before and after the timed stretch, and the unload is
 * timed separately. A scene that cannot be driven turns the result to 1 but does not stop the
 * next.
 */
#include "game/step_bench.h"

#include <chrono>
#include <cmath>
#include <iostream>
#include <string>

#include "game/bench_frame.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "vehicle/car_control.h"

namespace busline {

namespace {

constexpr double kSettleSeconds = 1;  // s before the clock starts: first frames, the bus settles

struct ScriptStep {
  double seconds;  // s of game time
  DriveInput input;
};

// Forward on a curve, brake, back along the same curve and brake again: the bus keeps
// moving over the streets round its start, now and then touching a post or a kerb.
constexpr ScriptStep kScript[] = {
    {2.5, {1, 0.3f, false}},
    {1.5, {0, 0.3f, true}},
    {3, {-1, 0.3f, false}},
    {1.5, {0, 0.3f, true}},
};

// The script repeats every 8.5 s, the sum of its steps. At 12 s the remainder is 3.5; taking off
// the first step's 2.5 leaves 1.0, which is below 1.5, so the first brake step applies. A step
// excludes its own end: at exactly 2.5 s the brake is already on.
DriveInput scriptAt(double seconds) {
  double total = 0;
  for (const ScriptStep& s : kScript) total += s.seconds;
  double t = std::fmod(seconds, total);
  for (const ScriptStep& s : kScript) {
    if (t < s.seconds) return s.input;
    t -= s.seconds;
  }
  // Not reached for a finite time, since the remainder is less than the sum of the steps.
  return {};
}

// Writes the script into the bus after every frame, over what the player's controls wrote.
class ScriptedDriver : public bl::Component {
 public:
  bl::Ref<CarControl> car;
  double startTime = 0;  // s of game time the script starts at

  void afterEveryFrame() override {
    if (car) car->applyInput(scriptAt(engine().time().timePrecise() - startTime));
  }
};

struct SceneFigures {
  double busSecondsPerWallSecond = 0;
  double frameMicroseconds = 0;
  double stepMicroseconds = 0;
  double metresDriven = 0;
  double unloadMilliseconds = 0;
  int colliders = 0;
  int bodies = 0;
};

bool driveScene(bl::Engine& engine, const std::string& scene, double seconds, SceneFigures& figures) {
  if (!engine.scenes().loadSceneNow(scene)) {
    std::cerr << "busline: the scene '" << scene << "' could not be loaded\n";
    return false;
  }
  engine.runFrame(kBenchFrameSeconds);
  auto* car = engine.findObjectOfType<CarControl>();
  auto* physics = engine.system<bl::PhysicsWorld>();
  if (!car || !physics) {
    std::cerr << "busline: the scene '" << scene << "' has no bus to drive\n";
    return false;
  }
  auto* driver = engine.createObject("Scripted Driver")->addComponent<ScriptedDriver>();
  driver->car = car;
  // The script starts with the settling, not with the measurement, so the clock starts about 1 s
  // into the first 2.5 s forward step and the bus is already under throttle.
  driver->startTime = engine.time().timePrecise();
  const double settleEnd = engine.time().timePrecise() + kSettleSeconds;
  while (engine.time().timePrecise() < settleEnd) engine.runFrame(kBenchFrameSeconds);

  const double gameStart = engine.time().timePrecise();
  // The physics totals may already hold the settling frames, so only their growth from here on is
  // counted.
  const int64_t stepsBefore = physics->stepCount();
  const double stepWallBefore = physics->stepWallSeconds();
  long frames = 0;
  bl::Vec3 last = car->transform().position();
  const auto start = std::chrono::steady_clock::now();
  while (engine.time().timePrecise() - gameStart < seconds) {
    engine.runFrame(kBenchFrameSeconds);
    ++frames;
    const bl::Vec3 now = car->transform().position();
    // Adds up the distance of each frame, so driving back along the curve adds metres instead of
    // cancelling them.
    figures.metresDriven += length(now - last);
    last = now;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double steps = static_cast<double>(physics->stepCount() - stepsBefore);
  // Uses the game time that really passed, as the last frame can run a little beyond `seconds`.
  figures.busSecondsPerWallSecond = (engine.time().timePrecise() - gameStart) / wall;
  figures.frameMicroseconds = wall * 1e6 / static_cast<double>(frames);
  // Microseconds per physics step, not per frame; 0 when no step ran, which avoids a division by
  // zero.
  figures.stepMicroseconds = steps > 0 ? (physics->stepWallSeconds() - stepWallBefore) * 1e6 / steps : 0;
  figures.colliders = physics->colliderCount();
  figures.bodies = physics->bodyCount();
  // Timed after `wall` is taken, so unloading does not count towards the frame figures.
  const auto unloadStart = std::chrono::steady_clock::now();
  engine.unloadScene();
  figures.unloadMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - unloadStart).count();
  return true;
}

}  // namespace

int runStepBench(bl::Engine& engine, std::ostream& out, double seconds) {
  struct Run {
    const char* scene;
    const char* name;
  };
  int status = 0;
  for (const Run& run : {Run{"CityTest", "city"}, Run{"DriveTest", "drive_test"}}) {
    SceneFigures f;
    if (!driveScene(engine, run.scene, seconds, f)) {
      // No figures are printed for this scene, but the other one still runs.
      status = 1;
      continue;
    }
    const std::string prefix = std::string("city_step.") + run.name;
    out << prefix << ".bus_seconds_per_wall_second " << f.busSecondsPerWallSecond << " s/s\n"
        << prefix << ".frame " << f.frameMicroseconds << " us\n"
        << prefix << ".physics_step " << f.stepMicroseconds << " us\n"
        << prefix << ".driven " << f.metresDriven << " m\n"
        << prefix << ".colliders " << f.colliders << " count\n"
        << prefix << ".bodies " << f.bodies << " count\n"
        << prefix << ".unload " << f.unloadMilliseconds << " ms\n";
  }
  out.flush();
  return status;
}

}  // namespace busline
