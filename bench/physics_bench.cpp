// Physics hot paths: wheeled vehicles on a triangle-mesh ground, and ray casts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "platform/core/engine.h"
#include "platform/math/random.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/physics_world.h"
#include "devscenes/devscene_types.h"
#include "devscenes/test_vehicle_driver.h"
#include "platform/physics/rigid_body.h"

namespace {

using Clock = std::chrono::steady_clock;

// A 600 m square of gently rolling ground in 2 m cells (180,000 triangles).
std::shared_ptr<const bl::PhysicsMeshData> rollingGround() {
  // Heights stay within 0.3 m of zero. A full wave is about 126 m long in x (2 pi / 0.05) and 157
  // m in z (2 pi / 0.04), so slopes stay below about 1.5 percent.
  return std::make_shared<const bl::PhysicsMeshData>(bl::PhysicsMeshData::grid(
      300, 300, 2.0f, [](float x, float z) { return 0.3f * std::sin(x * 0.05f) * std::cos(z * 0.04f); }));
}

// Sets the requested number of vehicles circling on the mesh ground, lets them run in, then times
// each frame with its own clock to get the cost of one vehicle for one step.
void BM_WheeledVehiclesOnMeshGround(benchmark::State& state) {
  const int vehicles = static_cast<int>(state.range(0));
  bl::Engine engine;
  engine.log().setPrintLevel(bl::LogLevel::Error);
  bl::registerPhysicsModule(engine);
  devscenes::registerTestVehicleDriver(engine);
  engine.addAssetFolder(BUSLINE_ASSETS_DIR);
  // The ground is created inactive and switched on only when its mesh is set, so the collider
  // never becomes active without triangles.
  bl::Object* ground = engine.createObject("Ground", nullptr, false);
  ground->addComponent<bl::MeshCollider>()->setMesh(rollingGround());
  ground->setActive(true);
  // Vehicles stand ten to a row, 50 m apart in x and 60 m in z. Vehicle 23 has column 3 and row 2,
  // which gives x = -100 and z = -130.
  for (int i = 0; i < vehicles; ++i) {
    bl::Object* v = engine.instantiate("Test/TestVehicle");
    if (!v) {
      state.SkipWithError("the test vehicle template did not load");
      return;
    }
    // Each drives its own circle of about 35 m across, clear of the others.
    v->transform().setPosition({-250.0f + 50.0f * (i % 10), 1.0f, -250.0f + 60.0f * (i / 10)});
    auto* driver = v->getComponent<bl::TestVehicleDriver>();
    driver->brakeTorque = 0;
    driver->motorTorque = 4000;
    driver->cruiseSpeed = 30;
    // Steering runs from 20 to 24 in a cycle of five, so neighbours in a row do not follow
    // identical paths.
    driver->steerAngle = 20.0f + (i % 5);
  }
  // 100 frames of 0.02 s give the vehicles two simulated seconds to drop from their starting
  // height and get moving before timing begins.
  for (int i = 0; i < 100; ++i) engine.runFrame(0.02);
  double seconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    engine.runFrame(0.02);  // one physics step
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  // One step here means one vehicle in one frame: 100 iterations with 10 vehicles are 1000 steps,
  // so 0.06 s in total would come out as 60 us per step.
  double steps = static_cast<double>(state.iterations()) * vehicles;
  state.counters["us_per_vehicle_step"] = seconds * 1e6 / steps;
  state.SetItemsProcessed(static_cast<int64_t>(steps));
}
BENCHMARK(BM_WheeledVehiclesOnMeshGround)->Arg(1)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_RaycastsAgainstTestGround(benchmark::State& state) {
  bl::Engine engine;
  engine.log().setPrintLevel(bl::LogLevel::Error);
  bl::registerPhysicsModule(engine);
  devscenes::registerTestVehicleDriver(engine);
  engine.addAssetFolder(BUSLINE_ASSETS_DIR);
  if (!engine.instantiate("Test/PhysicsGround")) {
    state.SkipWithError("the physics test ground did not load");
    return;
  }
  engine.runFrame(0.02);
  bl::PhysicsWorld* world = engine.system<bl::PhysicsWorld>();
  // The seed is fixed and the rays are made before the timed loop, so runs cast the same rays and
  // the random numbers cost nothing in the result.
  bl::Random random(7);
  struct Ray {
    bl::Vec3 origin, direction;
  };
  std::vector<Ray> rays(10000);
  for (Ray& r : rays) {
    r.origin = {random.range(-150.0f, 150.0f), random.range(0.5f, 20.0f), random.range(-150.0f, 150.0f)};
    // The y range of -1 to 0.2 points about five rays in six downwards. Directions are passed on
    // without being normalised.
    r.direction = {random.range(-1.0f, 1.0f), random.range(-1.0f, 0.2f), random.range(-1.0f, 1.0f)};
  }
  bl::RayQuery query;
  query.maxDistance = 200;
  int hits = 0;
  double seconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (const Ray& r : rays) {
      bl::RaycastHit hit;
      hits += world->raycast(r.origin, r.direction, hit, query);
    }
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  // Using the hit total keeps the compiler from discarding the casts.
  benchmark::DoNotOptimize(hits);
  // Dividing by iterations alone is enough, because each iteration casts the whole set of 10,000
  // rays. The number in the counter's name must change with the size of that set.
  state.counters["us_per_10000_rays"] = seconds * 1e6 / static_cast<double>(state.iterations());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rays.size()));
}
BENCHMARK(BM_RaycastsAgainstTestGround)->Unit(benchmark::kMillisecond);

// A town of standing boxes and trigger boxes (range(0) of each) with one body sliding
// across it: a step should cost what the body near it costs, however big the town.
struct StillTown {
  // Everything is attached under an inactive root, which is activated once at the end, so the
  // whole town goes live together and can later be destroyed through that one object.
  explicit StillTown(int count) {
    engine.log().setPrintLevel(bl::LogLevel::Error);
    bl::registerPhysicsModule(engine);
    root = engine.createObject("Town", nullptr, false);
    bl::Object* ground = engine.createObject("Ground", &root->transform());
    ground->transform().setPosition({0, -1, 0});
    ground->addComponent<bl::BoxCollider>()->setSize({2000, 2, 2000});
    for (int i = 0; i < count; ++i) {
      // Houses fill rows of 100 at 18 m spacing: number 250 has column 50 and row 2, so x = 0 and
      // z = -864. The largest town, 10,000, reaches 882 on both axes and still fits the 2000 m
      // ground.
      const float x = -900.0f + 18.0f * static_cast<float>(i % 100),
                  z = -900.0f + 18.0f * static_cast<float>(i / 100);
      bl::Object* house = engine.createObject("House", &root->transform());
      house->transform().setPosition({x, 3, z});
      house->addComponent<bl::BoxCollider>()->setSize({8, 6, 8});
      bl::Object* node = engine.createObject("Node", &root->transform());
      // An offset of 9 m is half the spacing, which puts the trigger in the gap between two
      // houses.
      node->transform().setPosition({x + 9, 1, z});
      auto* trigger = node->addComponent<bl::BoxCollider>();
      trigger->setSize({2, 2, 2});
      trigger->setTrigger(true);
    }
    root->setActive(true);
  }
  bl::Engine engine;
  bl::Object* root = nullptr;
};

void BM_StepAmongStillColliders(benchmark::State& state) {
  StillTown town(static_cast<int>(state.range(0)));
  bl::Object* sled = town.engine.createObject("Sled", nullptr, false);
  // x = -891 is the first column of triggers (-900 + 9), where the sled passes between the houses.
  // At y = 0.6 its 1 m high box starts 0.1 m above the ground.
  sled->transform().setPosition({-891, 0.6f, -900});
  sled->addComponent<bl::BoxCollider>()->setSize({2, 1, 4});
  auto* body = sled->addComponent<bl::RigidBody>();
  sled->setActive(true);
  for (int i = 0; i < 100; ++i) town.engine.runFrame(0.02);
  for (auto _ : state) {
    // Setting the velocity again before each step stops friction from slowing the sled. At 10 m/s
    // it moves 0.2 m a step, so it covers the 18 m between nodes in about 90 steps.
    body->setVelocity({0, 0, 10});  // along a row of trigger nodes
    town.engine.runFrame(0.02);
  }
}
BENCHMARK(BM_StepAmongStillColliders)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Unloading: removing n colliders should take n times as long as removing one.
void BM_RemoveStillColliders(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Building the town and stepping it once take place with the clock paused, so that setup does
    // not hide the cost of removal.
    state.PauseTiming();
    StillTown town(count);
    town.engine.runFrame(0.02);
    state.ResumeTiming();
    // Destroying the root takes its children with it: the ground plus a house and a trigger for
    // each unit of count, so 1000 means 2001 colliders.
    town.engine.destroyImmediate(town.root);
  }
}
BENCHMARK(BM_RemoveStillColliders)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
