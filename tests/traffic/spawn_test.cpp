// AI spawning and culling: spawn points per path, the pool and its placing,
// flipped cars, removal volumes and the anti-roll bar.
#include <gtest/gtest.h>

#include <cmath>

#include "traffic/ai/es_check_flip.h"
#include "traffic/ai/es_spring_balance.h"
#include "traffic/spawn/destroy_ai.h"
#include "traffic/spawn/es_gate_way_spawn_setup.h"
#include "traffic/spawn/es_spawn_manager.h"
#include "traffic/spawn/spawn_creater.h"
#include "traffic_fixture.h"

namespace busline::test {
namespace {

// Builds node paths and a spawner for the spawning tests, while the culling tests place single
// cars on the plain traffic fixture. A spawner's work comes in stages: activation makes the spawn
// points, the first second of running fills a pool of switched-off cars, and the next second
// places them. Spawn point i and pooled car i belong together, so the tests use one index for both
// lists. The bus's distance decides whether a spot gets its car and whether a flipped car may be
// removed, so the tests that depend on it place the bus before they run.
struct SpawnFixture : TrafficFixture {
  // Paths of the given node counts, each along +z at its own x, under "Paths".
  bl::Object* paths(const std::vector<int>& nodeCounts) {
    bl::Object* all = engine.createObject("Paths");
    for (size_t p = 0; p < nodeCounts.size(); ++p) {
      bl::Object* path = engine.createObject("Path " + std::to_string(p), &all->transform());
      bl::Object* nodes = engine.createObject("Nodes", &path->transform());
      for (int i = 0; i < nodeCounts[p]; ++i) {
        // Node 3 of path 1, for example, stands at (40, 0, 90).
        aiNode("Node" + std::to_string(i), {40.0f * static_cast<float>(p), 0, 30.0f * static_cast<float>(i)},
               nodes);
      }
    }
    return all;
  }

  ESSpawnManager* spawner(bl::Object& paths, std::vector<std::string> vehicles) {
    // Inactive until the vehicles, paths and spawn point template are set, because activation
    // already uses them: the spawn points are counted before any time has run.
    bl::Object* o = engine.createObject("AI Spawner", nullptr, false);
    auto* manager = o->addComponent<ESSpawnManager>();
    manager->vehicles = std::move(vehicles);
    auto* creater = o->addComponent<SpawnCreater>();
    creater->paths = &paths;
    creater->spawnObj = kSpawnPointTemplate;
    o->setActive(true);
    return manager;
  }
};

TEST(AiSpawning, TwoSpawnPointsOnEveryPathOfThreeNodesOrMore) {
  SpawnFixture f;
  f.makeBus({-500, 1, 0});
  // The four paths of six nodes give two points each, which makes the eight expected below; the
  // paths of two nodes and one node add none.
  bl::Object* paths = f.paths({6, 6, 6, 6, 2, 1});
  ESSpawnManager* manager = f.spawner(*paths, aiCarTemplates());
  EXPECT_EQ(manager->MaxAllowedVehicles, 8);
  EXPECT_TRUE(f.loggedWarning("fewer than 3")) << "the path of two nodes is skipped, and said so";
  auto points = f.engine.findObjectsOfType<ESGateWaySpawnSetup>();
  ASSERT_EQ(points.size(), 8u);
  for (size_t i = 0; i < points.size(); ++i) {
    // Points come in pairs per path, at the first node and half way along its six. Point 5 is
    // therefore on path 2 at node 3, with node 4 as its target.
    const int from = i % 2 == 0 ? 0 : 3;
    const bl::Transform& nodes = *paths->transform().child(static_cast<int>(i / 2))->child(0);
    EXPECT_EQ(points[i]->transform().position(), nodes.child(from)->position());
    EXPECT_EQ(points[i]->TargetNode.get(), &nodes.child(from + 1)->object());
  }

  f.run(1);
  EXPECT_EQ(manager->SpawnedVeh.size(), 8u);
  for (const auto& car : manager->SpawnedVeh) EXPECT_FALSE(car->activeSelf()) << "pooled, switched off";
  f.run(1);
  EXPECT_EQ(manager->placedCount(), 8);
  for (size_t i = 0; i < points.size(); ++i) {
    bl::Object& car = *manager->SpawnedVeh[i];
    EXPECT_TRUE(car.activeSelf());
    EXPECT_EQ(car.transform().parent()->object().name(), kAiPoolName);
    EXPECT_EQ(car.getComponent<ESVehicleAI>()->TargetNode.get(), points[i]->TargetNode.get());
    EXPECT_FALSE(points[i]->object().activeSelf()) << "a used spawn point is switched off";
  }
  EXPECT_EQ(f.errors(), 0);
}

TEST(AiSpawning, ASpotNearTheBusGetsNoCarAndNoTemplatesSpawnNothing) {
  {
    SpawnFixture f;
    f.makeBus({-30, 1, 0});  // within 50 m of the first path's first spot only
    // The spots are at (0, 0, 0), (0, 0, 90), (40, 0, 0) and (40, 0, 90), about 30, 95, 70 and 114
    // m from the bus, so three of the four get a car.
    bl::Object* paths = f.paths({6, 6});
    ESSpawnManager* manager = f.spawner(*paths, aiCarTemplates());
    f.run(2);
    EXPECT_EQ(manager->placedCount(), 3);
    EXPECT_FALSE(manager->SpawnedVeh[0]->activeSelf());
    f.run(10);
    EXPECT_FALSE(manager->SpawnedVeh[0]->activeSelf()) << "not placed later";
  }
  {
    SpawnFixture f;
    bl::Object* paths = f.paths({6});
    ESSpawnManager* manager = f.spawner(*paths, {});
    f.run(2);
    EXPECT_TRUE(manager->SpawnedVeh.empty());
    // Having no templates is reported as a warning, not an error, and the pool stays empty.
    EXPECT_TRUE(f.loggedWarning("no AI car templates"));
    EXPECT_EQ(f.errors(), 0);
  }
}

TEST(AiCulling, AFlippedCarFarFromTheBusGoesAfterFiveSecondsInAll) {
  struct Case {
    const char* name;
    bl::Vec3 rotation;                  // Euler degrees
    float busDistance;                  // m
    std::vector<double> flippedSpells;  // s, with 2 s upright between them
    bool destroyed;
  };
  // The spells add up: 3 s and 3 s make 6 s, past the limit, although the car stood upright for 2
  // s between them. Upright time itself does not count, so 4.5 s flipped and 2 s upright leaves
  // the car in place. Lying on its side at 90 degrees counts as flipped too.
  const Case cases[] = {
      {"on its roof, far", {0, 0, 180}, 150, {5.5}, true},
      {"on its roof, near", {0, 0, 180}, 50, {5.5}, false},
      {"on its side, far", {0, 0, 90}, 150, {5.5}, true},
      {"upright, far", {0, 0, 0}, 150, {8}, false},
      {"not yet five seconds", {0, 0, 180}, 150, {4.5}, false},
      {"twice three seconds", {0, 0, 180}, 150, {3, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrafficFixture f;
    f.makeBus({c.busDistance, 1, 0});
    // A Ref turns null when its object is destroyed, which is how the test sees the removal.
    bl::Ref<bl::Object> car = f.engine.createObject("Car");
    car->addComponent<ESCheckFlip>();
    for (double spell : c.flippedSpells) {
      car->transform().setRotation(bl::fromEuler(c.rotation));
      f.run(spell);
      // The car can go in the middle of a spell, and its transform must not be touched after that.
      if (!car) break;
      car->transform().setRotation(bl::Quat::identity());
      f.run(2);
    }
    EXPECT_EQ(!car, c.destroyed);
  }
}

TEST(AiCulling, ARemovalVolumeTakesTheWholeCar) {
  TrafficFixture f;
  bl::Object* target = f.aiNode("Far", {0, 0, 300});
  // The box reaches up to y = 2, so the car starts 4 m above it; free fall over that height takes
  // about 0.9 s, within the second that is run.
  ESVehicleAI* car = f.aiCar({0, 6, 0}, *target);
  bl::Object* volume = f.engine.createObject("Water");
  auto* box = volume->addComponent<bl::BoxCollider>();
  box->setTrigger(true);
  box->setSize({20, 4, 20});
  volume->addComponent<DestroyAi>();
  // Watches the object that carries the AI component, so removing just the part that touched the
  // volume would not pass.
  bl::Ref<bl::Object> carObject = &car->object();
  f.run(1);
  EXPECT_FALSE(carObject) << "dropped into the volume";
}

TEST(AiCulling, AnAntiRollBarOnAWheelWithoutTravelStaysFinite) {
  TrafficFixture f;
  bl::Object* target = f.aiNode("Far", {0, 0, 300});
  ESVehicleAI* car = f.aiCar({0, 0.05f, 0}, *target);
  for (ESSpringBalance* bar : car->object().getComponents<ESSpringBalance>()) {
    // Zero travel is the edge case for a bar that compares how far its wheels are pressed in,
    // since a share of zero travel has no finite value. Only the left wheel is changed.
    bar->m_mywheelleft->suspensionDistance = 0;
  }
  f.run(2);
  // A force that is not finite would spread into the body's velocity and then its position, so
  // both are checked.
  const bl::Vec3 v = car->CarRb->velocity();
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  EXPECT_TRUE(std::isfinite(car->transform().position().y));
}

}  // namespace
}  // namespace busline::test
