// Node-path traffic: spawning over paths and groups, node hand-over and forks,
// the front sensor's hold and release.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/city/city_names.h"
#include "traffic/nodepath/traffic_path_node.h"
#include "traffic/nodepath/traffic_vehicle_script.h"
#include "traffic/nodepath/traffic_vehicle_spawner.h"
#include "traffic/nodepath/vehicle_collider_script.h"
#include "traffic_fixture.h"

namespace busline::test {
namespace {

// Builds small node layouts and spawners by hand, so that each test knows the exact place and
// number of its nodes.
struct NodePathFixture : TrafficFixture {
  bl::Object* node(bl::Object& parent, const std::string& name, bl::Vec3 at) {
    bl::Object* o = engine.createObject(name, &parent.transform());
    o->transform().setPose(at, bl::fromEuler(0, 90, 0));  // a quarter turn right of the lane (+z)
    auto* trigger = o->addComponent<bl::BoxCollider>();
    trigger->setTrigger(true);
    // Raising the centre by 1 m makes the 2 m box stand on the ground, from y = 0 to 2 when the
    // node is at height 0.
    trigger->setCenter({0, 1, 0});
    trigger->setSize({2, 2, 2});
    o->addComponent<TrafficPathNode>();
    return o;
  }

  // A path tagged "Path Nodes": child 0 a single lane of `singleNodes`, child 1 one lane of
  // `groups` groups of `perGroup` nodes, along +z from x = `x`.
  bl::Object* path(float x, int singleNodes, int groups, int perGroup) {
    bl::Object* p = engine.createObject("Path");
    p->setTag(kPathNodesTag);
    bl::Object* single = engine.createObject("Single Lane", &p->transform());
    for (int i = 0; i < singleNodes; ++i)
      node(*single, "Traffic Node", {x, 0, 10.0f * static_cast<float>(i)});
    bl::Object* lanes = engine.createObject("Double Lane", &p->transform());
    bl::Object* lane = engine.createObject("Lane", &lanes->transform());
    // Groups start 40 m apart with nodes every 10 m, so up to four nodes fit before the next group
    // begins. With three per group, the second group has its nodes at z = 40, 50 and 60.
    for (int g = 0; g < groups; ++g) {
      bl::Object* group = engine.createObject("Group", &lane->transform());
      for (int i = 0; i < perGroup; ++i) node(*group, "Traffic Node", {x + 5, 0, 40.0f * g + 10.0f * i});
    }
    return p;
  }

  TrafficVehicleSpawner* spawner(bool doubleLane, std::vector<std::string> models) {
    // The spawner is created switched off, so that the lane kind and the models are in place
    // before it becomes active and starts its work.
    bl::Object* o = engine.createObject("Spawner", nullptr, false);
    auto* s = o->addComponent<TrafficVehicleSpawner>();
    s->isDoubleLane = doubleLane;
    s->vehiclesArray = std::move(models);
    o->setActive(true);
    return s;
  }

  int carCount() { return static_cast<int>(engine.findObjectsOfType<TrafficVehicleScript>().size()); }
};

TEST(NodePathSpawner, SharesTheModelsOutEvenly) {
  NodePathFixture f;
  f.path(0, 1, 4, 3);
  f.path(30, 1, 3, 2);
  const auto models = nodePathCarTemplates();
  // Seven cars cannot be shared among three models without one of them appearing at least three
  // times. The limit of 3 checked below therefore allows 3 + 2 + 2 or 3 + 3 + 1, but not 4 + 2 +
  // 1.
  auto* s = f.spawner(true, {models[0], models[1], models[2]});
  f.run(0.05);
  // On double lanes each group gives one place, so the two paths add up to 4 + 3 = 7. Their single
  // lanes add nothing.
  EXPECT_EQ(s->spawnObjsList.size(), 7u);
  EXPECT_EQ(s->repeatNum(), 3);
  EXPECT_EQ(f.carCount(), 7);
  for (int m = 0; m < 3; ++m) {
    EXPECT_LE(std::count(s->spawnedVehicles().begin(), s->spawnedVehicles().end(), m), 3);
  }
  // Never the last node of a group: a car there would have nowhere left to go in it.
  for (const bl::Ref<bl::Object>& n : s->spawnObjsList) EXPECT_NE(n->transform().siblingIndex(), 2);
}

TEST(NodePathSpawner, EdgeCasesOfTheLayouts) {
  struct Case {
    const char* name;
    bool doubleLane;
    int paths, singleNodes, groups, perGroup;
    bool models;
    int cars;
    const char* warning;
  };
  // Thirty single lanes would give 30 cars, but spawning stops at 21. Two groups of one node still
  // give 2 cars, so the rule against the last node of a group gives way when it is the only one.
  // Without models there are places but no cars, and a warning instead of an error.
  const Case cases[] = {
      {"single lane stops at 21", false, 30, 2, 1, 2, true, 21, nullptr},
      {"empty groups are skipped", true, 2, 1, 2, 0, true, 0, nullptr},
      {"a group of one node", true, 1, 1, 2, 1, true, 2, nullptr},
      {"no models", true, 2, 1, 2, 2, false, 0, "no car models"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NodePathFixture f;
    for (int p = 0; p < c.paths; ++p)
      f.path(20.0f * static_cast<float>(p), c.singleNodes, c.groups, c.perGroup);
    f.spawner(c.doubleLane, c.models ? nodePathCarTemplates() : std::vector<std::string>{});
    f.run(0.05);
    EXPECT_EQ(f.carCount(), c.cars);
    if (c.warning) {
      EXPECT_TRUE(f.loggedWarning(c.warning));
    }
    EXPECT_EQ(f.errors(), 0);
  }
}

TEST(NodePathCars, DriveAlongTheirNodesAndStopForGoodAtTheEnd) {
  NodePathFixture f;
  bl::Object* holder = f.engine.createObject("Nodes");
  std::vector<bl::Object*> nodes;
  for (int i = 0; i < 4; ++i) nodes.push_back(f.node(*holder, "Traffic Node", {0, 0, 20.0f * i}));
  // The nodes stand at z = 0, 20, 40 and 60, and only the first three get a link. The last one
  // therefore ends the route.
  for (int i = 0; i < 3; ++i) nodes[i]->getComponent<TrafficPathNode>()->m_connectedNode = nodes[i + 1];
  bl::Object* car = f.engine.instantiate("Prefabs/Traffic/NodePath/Taxi");
  car->transform().setPose({0, 0, 0}, bl::Quat::identity());
  auto* driver = car->getComponent<TrafficVehicleScript>();
  driver->m_pathNode = nodes[0]->getComponent<TrafficPathNode>();
  // The speed is read after 1 s, while the car is still gathering it. The further 14 s are enough
  // to reach the end of the 60 m.
  f.run(1);
  EXPECT_LT(driver->speed(), driver->moveSpeed) << "it gathers speed";
  f.run(14);
  EXPECT_EQ(driver->m_pathNode.get(), nullptr) << "the last node has no successor";
  EXPECT_NEAR(car->transform().position().z, 60, 3);
  const bl::Vec3 at = car->transform().position();
  f.run(2);
  // The positions must be exactly equal, so a car that still creeps after its last node fails.
  EXPECT_EQ(car->transform().position(), at);
}

TEST(NodePathCars, AForkSendsCarsBothWaysAndAForkWithoutBranchesKeepsItsLink) {
  NodePathFixture f;
  bl::Object* holder = f.engine.createObject("Nodes");
  bl::Object* fork = f.node(*holder, kDeciderNodeName, {0, 0, 0});
  bl::Object* a = f.node(*holder, "A", {-5, 0, 20});
  bl::Object* b = f.node(*holder, "B", {5, 0, 20});
  auto* decider = fork->getComponent<TrafficPathNode>();
  decider->m_possibleNodes = {a, b};
  bl::Object* car = f.engine.instantiate("Prefabs/Traffic/NodePath/Sedan");
  auto* driver = car->getComponent<TrafficVehicleScript>();
  std::set<TrafficPathNode*> seen;
  // If both branches are equally likely, 40 draws miss one of them with a chance of only 2 in
  // 2^40, so no seed is needed.
  for (int i = 0; i < 40; ++i) {
    // The call draws a branch, stores it as the node's link and gives the same node to the car,
    // which is why the two are compared after each draw.
    decider->SetVehicleOnNextNode(*driver);
    seen.insert(driver->m_pathNode.get());
    EXPECT_EQ(decider->m_connectedNode->getComponent<TrafficPathNode>(), driver->m_pathNode.get())
        << "the branch drawn last is the fork's link";
  }
  EXPECT_EQ(seen, (std::set<TrafficPathNode*>{a->getComponent<TrafficPathNode>(),
                                              b->getComponent<TrafficPathNode>()}));

  // With nothing to draw from, the existing link is used as at an ordinary node, and the car still
  // gets a next node.
  decider->m_possibleNodes.clear();
  decider->m_connectedNode = a;
  decider->SetVehicleOnNextNode(*driver);
  EXPECT_EQ(driver->m_pathNode.get(), a->getComponent<TrafficPathNode>());
  EXPECT_TRUE(f.loggedWarning("without possible nodes"));
}

TEST(NodePathSensor, HoldsTheCarUntilEveryBlockerHasLeft) {
  NodePathFixture f;
  bl::Object* car = f.engine.instantiate("Prefabs/Traffic/NodePath/Sedan");
  auto* driver = car->getComponent<TrafficVehicleScript>();
  auto* sensor = car->getComponentInChildren<VehicleColliderScript>();
  // Far apart, so that only the handlers called here tell the sensor anything.
  bl::Object* first = f.engine.instantiate("Prefabs/Traffic/NodePath/Van");
  first->transform().setPosition({40, 0, 0});
  bl::Object* second = f.engine.instantiate("Prefabs/Traffic/NodePath/Pickup");
  second->transform().setPosition({-40, 0, 0});
  auto* firstBody = first->transform().find("Body")->object().getComponent<bl::BoxCollider>();
  auto* secondBody = second->transform().find("Body")->object().getComponent<bl::BoxCollider>();
  auto* secondFront =
      second->transform().find(kCarFrontColliderName)->object().getComponent<bl::BoxCollider>();

  // A front trigger only reaches ahead of its car, so counting it would stop cars for something
  // that is not solid.
  sensor->onTriggerEnter(*secondFront);
  EXPECT_TRUE(driver->canMove) << "another car's front trigger does not count";
  sensor->onTriggerEnter(*firstBody);
  sensor->onTriggerEnter(*secondBody);
  EXPECT_FALSE(driver->canMove);
  // The sensor has to keep track of its blockers one by one. A single flag cleared by the first
  // exit would let the car drive into the second.
  sensor->onTriggerExit(*firstBody);
  EXPECT_FALSE(driver->canMove) << "the second car is still there";
  // This collider was never counted as a blocker, so its exit must not take away the hold of the
  // body that is still inside.
  sensor->onTriggerExit(*secondFront);
  EXPECT_FALSE(driver->canMove);
  sensor->onTriggerExit(*secondBody);
  EXPECT_TRUE(driver->canMove);

  // A blocker switched off inside the sensor never leaves it: it is forgotten.
  sensor->onTriggerEnter(*firstBody);
  first->setActive(false);
  // No exit handler is called for the switched-off car, so the sensor has to notice during these
  // frames that its blocker is no longer active.
  f.run(0.05);
  EXPECT_TRUE(driver->canMove);
}

TEST(NodePathSensor, WaitsBehindTheBusUntilItIsFiveMetresAway) {
  NodePathFixture f;
  bl::Object* car = f.engine.instantiate("Prefabs/Traffic/NodePath/Sedan");
  car->transform().setPose({0, 0, 0}, bl::Quat::identity());
  auto* driver = car->getComponent<TrafficVehicleScript>();
  auto* sensor = car->getComponentInChildren<VehicleColliderScript>();
  // The front of the car is 2.15 m ahead of its origin. With a box 2 m deep, the near face of the
  // bus is at z = 4.15, which is 2 m in front of the car.
  bl::Object* bus = f.makeBus({0, 1, 2.15f + 3});
  bus->getComponent<bl::BoxCollider>()->setSize({3, 2, 2});
  f.run(0.1);
  sensor->onTriggerEnter(*bus->getComponent<bl::BoxCollider>());
  EXPECT_FALSE(driver->canMove);
  // Nothing reports an exit here, and half a second alone must not release the car while the bus
  // is within range.
  f.run(0.5);
  EXPECT_FALSE(driver->canMove) << "the ray still meets the bus";
  // The near face is now at z = 10.15, 8 m ahead of the car's front and so beyond the five metres.
  bus->transform().setPosition({0, 1, 2.15f + 9});
  f.run(0.1);
  EXPECT_TRUE(driver->canMove);
  EXPECT_FALSE(sensor->isPlayerCarAhead());
}

}  // namespace
}  // namespace busline::test

namespace busline::test {
namespace {

TEST(NodePathNodes, AStraightPathNodeLinksOnceToTheTrafficNodeItTouches) {
  NodePathFixture f;
  bl::Object* holder = f.engine.createObject("Nodes");
  bl::Object* landing = f.node(*holder, "Landing", {0, 0, 0});
  landing->setTag(kStraightPathNodeTag);
  // A kinematic body is not moved by forces, so the node keeps its place while it has one.
  landing->addComponent<bl::RigidBody>()->setKinematic(true);
  bl::Object* first = f.node(*holder, "First", {0, 0, 1});
  first->setTag(kTrafficNodeTag);
  // The boxes are 2 m deep, so the landing's ends at z = 1 while these two begin at 0 and 0.5.
  // Both nodes touch it, and the order of the calls decides which one is linked.
  bl::Object* second = f.node(*holder, "Second", {0, 0, 1.5f});
  second->setTag(kTrafficNodeTag);
  auto* node = landing->getComponent<TrafficPathNode>();
  node->onTriggerEnter(*first->getComponent<bl::BoxCollider>());
  EXPECT_EQ(node->m_connectedNode.get(), first);
  // A second contact must not replace the link, or the route would depend on which node was
  // touched last.
  node->onTriggerEnter(*second->getComponent<bl::BoxCollider>());
  EXPECT_EQ(node->m_connectedNode.get(), first) << "linked once";
  // The body is looked for after some frames, so its removal may come later than the handler call
  // that made the link.
  f.run(0.05);
  EXPECT_EQ(landing->getComponent<bl::RigidBody>(), nullptr) << "the body is only for linking";
}

}  // namespace
}  // namespace busline::test
