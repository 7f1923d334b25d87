// The AI driver on the fixture street: stopping for the bus and at a red light,
// smooth speed changes, branch draws at junctions, culling, determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/physics/physics_world.h"
#include "traffic/lights/es_traffic_lght_ctrl.h"
#include "traffic/nodepath/traffic_vehicle_script.h"
#include "traffic/nodepath/vehicle_collider_script.h"
#include "traffic_fixture.h"

namespace busline::test {
namespace {

constexpr float kSu = kSpeedUnitsPerMetrePerSecond;

// Both peaks are positive magnitudes that only grow, so one trace can be carried through several
// runs.
struct DriveTrace {
  float maxAcceleration = 0;  // m/s^2, over one frame
  float maxDeceleration = 0;
};

// Runs `seconds`, noting the largest change of speed per second over each quarter second while the
// car moves (what a passenger feels; the brakes' hold takes the last walking pace at once).
void runTraced(TrafficFixture& f, ESVehicleAI& car, double seconds, DriveTrace& trace) {
  constexpr double kWindow = 0.25;  // s
  float last = TrafficFixture::speedOf(car);
  for (double t = 0; t < seconds; t += kWindow) {
    f.run(kWindow);
    const float now = TrafficFixture::speedOf(car);
    // A fall from 10 to 9 m/s within one window gives -4 m/s^2, which the negation below records
    // as a deceleration of 4.
    const float rate = (now - last) / static_cast<float>(kWindow);
    // Both ends of the window must be above 1 m/s, which leaves out the windows of starting from
    // rest and of the final halt.
    if (std::min(now, last) > 1) {
      trace.maxAcceleration = std::max(trace.maxAcceleration, rate);
      trace.maxDeceleration = std::max(trace.maxDeceleration, -rate);
    }
    last = now;
  }
}

TEST(AiDriver, StopsSmoothlyForTheParkedBusAndMovesOffAboutOneAndAHalfSecondsAfterItLeaves) {
  TrafficFixture f;
  auto nodes = f.street({0, 0, 0}, 14);
  ESVehicleAI* car = f.aiCar({0, 0, 2}, *nodes[1]);
  bl::Object* bus = f.makeBus({0, 1.2f, 90});
  // The box is 3 m deep along the lane, so around z = 90 its near face is at 88.5. That is the
  // bound below for the car's front, taken as 2.15 m ahead of its origin.
  bus->getComponent<bl::BoxCollider>()->setSize({12, 2.4f, 3});

  DriveTrace trace;
  runTraced(f, *car, 25, trace);
  const float carFront = car->transform().position().z + 2.15f;
  EXPECT_LT(carFront, 90 - 1.5f) << "the car stops short of the bus";
  EXPECT_LT(TrafficFixture::speedOf(*car), 0.2f);
  // Neither a launch nor a dead stop.
  EXPECT_LT(trace.maxAcceleration, 4.0f);
  EXPECT_LT(trace.maxDeceleration, 9.0f);

  // Moving the bus 60 m sideways clears the lane at one known instant, from which the wait is
  // counted.
  bus->transform().setPosition({60, 1.2f, 90});
  double waited = 0;
  // The 10 s limit ends the loop for a car that never starts, and the upper bound on the wait then
  // fails the test. The lower bound catches a car that leaves with no pause at all.
  while (TrafficFixture::speedOf(*car) < 0.5f && waited < 10) {
    f.engine.runFrame(kLevelFrame);
    waited += kLevelFrame;
  }
  EXPECT_GT(waited, 1.2);
  EXPECT_LT(waited, 2.6);
  EXPECT_EQ(f.errors(), 0);
}

TEST(AiDriver, StandsAtARedLightAndGoesOnGreen) {
  TrafficFixture f;
  auto nodes = f.street({0, 0, 0}, 10);
  bl::Object* light = f.engine.createObject("Traffic Light");
  light->setTag("TrafficLight");
  light->transform().setPosition({0, 0, 60});
  auto* trigger = light->addComponent<bl::BoxCollider>();
  trigger->setTrigger(true);
  trigger->setCenter({0, 1.5f, 0});
  // Around the light at z = 60 this volume covers z = 57 to 63 and 2 m to each side of the lane's
  // middle, so the car must drive into it.
  trigger->setSize({4, 3, 6});
  auto* ctrl = light->addComponent<ESTrafficLghtCtrl>();
  ESVehicleAI* car = f.aiCar({0, 0, 2}, *nodes[1]);

  f.run(20);
  // The place is noted after 20 s and compared 10 s later, so a car that creeps on slowly through
  // the red fails even though its speed is low.
  const float stoppedAt = car->transform().position().z;
  EXPECT_LT(stoppedAt, 60);
  f.run(10);
  EXPECT_LT(TrafficFixture::speedOf(*car), 0.2f) << "red holds the car";
  EXPECT_NEAR(car->transform().position().z, stoppedAt, 0.3f);

  // No control point runs this light, so the test gives it its turn by hand. The 100 s outlast the
  // 15 s of the loop, which keeps the light from reaching amber while the car passes.
  ctrl->simulate = true;
  ctrl->slowdowntime = 100;
  bool reported = false;
  for (double t = 0; t < 15 && car->transform().position().z < 75; t += kLevelFrame) {
    f.engine.runFrame(kLevelFrame);
    // LastVeh is looked at after each frame and the result is kept, so it counts even if the value
    // changes again before the car reaches z = 75.
    reported = reported || ctrl->LastVeh.get() == &car->object();
  }
  EXPECT_GE(car->transform().position().z, 75) << "green lets it go";
  EXPECT_TRUE(reported) << "the car reports itself as the last one through the light";
}

TEST(AiDriver, OnlyTheLightLeavingTheSensorEndsARedLightHold) {
  TrafficFixture f;
  auto nodes = f.street({0, 0, 0}, 4);
  ESVehicleAI* car = f.aiCar({0, 0, 2}, *nodes[1]);
  f.run(0.1);
  bl::Object* light = f.engine.createObject("Light");
  light->setTag("TrafficLight");
  auto* lightBox = light->addComponent<bl::BoxCollider>();
  auto* ctrl = light->addComponent<ESTrafficLghtCtrl>();
  bl::Object* passerBy = f.engine.createObject("Passer-by");
  auto* passerBox = passerBy->addComponent<bl::BoxCollider>();

  // The handlers are called directly and no frame runs until the LastVeh and didPassSignal checks
  // are done, so contacts found by the physics cannot influence them.
  car->onTriggerEnter(*lightBox);
  EXPECT_EQ(car->trafficlightctrl.get(), ctrl);
  // The hold is set by hand, so that the two exits below show which of them ends it: the passer-by
  // has neither the tag nor the light component and must leave both Stop and the link alone.
  car->Stop = true;
  car->onTriggerExit(*passerBox);
  EXPECT_TRUE(car->Stop);
  EXPECT_EQ(car->trafficlightctrl.get(), ctrl);
  car->onTriggerExit(*lightBox);
  EXPECT_FALSE(car->Stop);
  EXPECT_EQ(car->trafficlightctrl.get(), nullptr);
  EXPECT_EQ(ctrl->LastVeh.get(), &car->object());
  EXPECT_TRUE(car->didPassSignal());

  // For 5 s after passing a light, entering contacts are ignored.
  bl::Object* bus = f.makeBus({40, 1, 0});
  car->onTriggerEnter(*bus->getComponent<bl::BoxCollider>());
  EXPECT_EQ(car->TriggerObject.get(), nullptr);
  // Just over the 5 s, so the period has run out and the same contact that was ignored before is
  // now taken as the obstacle.
  f.run(5.2);
  EXPECT_FALSE(car->didPassSignal());
  car->onTriggerEnter(*bus->getComponent<bl::BoxCollider>());
  EXPECT_EQ(car->TriggerObject.get(), bus);
}

TEST(AiDriver, ATurnAheadCapsTheSpeedAtOnceOrAtTheBrakingRate) {
  struct Case {
    float brakeDeceleration;    // m/s^2
    float lowSpeed, highSpeed;  // speed units one frame after the cap
  };
  // With a braking rate of 0 the cap acts in full, from 40 units to at most 15.2 in one frame.
  // With 7 m/s^2 one frame can take off only a little, so at least 30 must be left.
  for (const Case c : {Case{0, 0, 15.2f}, Case{7.0f, 30, 40}}) {
    SCOPED_TRACE(c.brakeDeceleration);
    TrafficFixture f;
    // 30 degrees off the car's heading, far enough for no junction or arrival to interfere.
    bl::Object* target = f.aiNode("Target", {100 * std::sin(0.5236f), 0, 100 * std::cos(0.5236f)});
    ESVehicleAI* car = f.aiCar({0, 0.05f, 0}, *target);
    car->brakeDeceleration = c.brakeDeceleration;
    f.engine.runFrame(kLevelFrame);  // placed: a teleport starts the body at rest
    // topspeed is put back to its full value here, so the CautiosSpeed found after the next frame
    // was set by that frame.
    car->topspeed = car->backuptopspeed;
    // The speed is given in speed units, and dividing by kSu turns it into the metres per second
    // that the body works in.
    car->CarRb->setVelocity({0, 0, 40 / kSu});
    f.engine.runFrame(kLevelFrame);
    EXPECT_FLOAT_EQ(car->topspeed, car->CautiosSpeed);
    // The cap was seen after the previous frame. This further one gives it time to act on the body
    // before the speed is measured.
    f.engine.runFrame(kLevelFrame);
    EXPECT_GE(TrafficFixture::speedOf(*car) * kSu, c.lowSpeed);
    EXPECT_LE(TrafficFixture::speedOf(*car) * kSu, c.highSpeed);
  }
}

TEST(AiDriver, JunctionBranchesAreDrawnWithTheirChances) {
  struct Case {
    bool nextNode;
    std::vector<double> shares;  // connected nodes in order, then the next node
  };
  // With a next node the three ways are equally likely. Without one its third falls to the last
  // connected node, so A keeps 1/3 and B gets 2/3.
  for (const Case& c : {Case{true, {1.0 / 3, 1.0 / 3, 1.0 / 3}}, Case{false, {1.0 / 3, 2.0 / 3}}}) {
    SCOPED_TRACE(c.nextNode);
    TrafficFixture f;
    bl::Object* junction = f.aiNode("Junction", {0, 0, 30});
    auto* node = junction->getComponent<ESNodeManager>();
    // The order here must match that of the shares, connected nodes first and then the next node,
    // because the check at the end pairs them by index.
    std::vector<bl::Object*> options = {f.aiNode("A", {-20, 0, 60}), f.aiNode("B", {20, 0, 60})};
    for (bl::Object* o : options) node->ConnectedNode.emplace_back(o);
    if (c.nextNode) {
      options.push_back(f.aiNode("C", {0, 0, 70}));
      node->NextNode = options.back();
    }
    ESVehicleAI* car = f.aiCar({0, 0.05f, 0}, *junction);
    car->CarRb->setKinematic(true);  // stays within 50 m: a draw every frame
    std::map<bl::Object*, int> seen;
    // For a share of 1/3 over 3000 independent draws the standard deviation is about 0.009, so the
    // tolerance of 0.04 is more than four times that and chance alone hardly ever breaks it.
    constexpr int kFrames = 3000;
    for (int i = 0; i < kFrames; ++i) {
      f.engine.runFrame(kLevelFrame);
      // A frame with no branch drawn is counted under the null key, which lowers the shares of the
      // real branches.
      ++seen[car->NextTarget.get()];
    }
    for (size_t k = 0; k < c.shares.size(); ++k) {
      EXPECT_NEAR(seen[options[k]] / static_cast<double>(kFrames), c.shares[k], 0.04) << options[k]->name();
    }
  }
}

TEST(AiDriver, ReachingAJunctionWithNoBranchDrawnDrawsOneThere) {
  TrafficFixture f;
  bl::Object* junction = f.aiNode("Junction", {0, 0, 10});
  bl::Object* a = f.aiNode("A", {-20, 0, 40});
  bl::Object* b = f.aiNode("B", {20, 0, 40});
  // Either branch is accepted, as the draw is random. What counts is that one frame moves
  // TargetNode on from the junction to a branch.
  junction->getComponent<ESNodeManager>()->ConnectedNode = {a, b};
  ESVehicleAI* car = f.aiCar({0, 0.05f, 0}, *junction);
  f.engine.runFrame(kLevelFrame);
  // Spawned inside the arrival radius, so no draw came before arriving.
  EXPECT_TRUE(car->TargetNode.get() == a || car->TargetNode.get() == b);
}

TEST(AiDriver, SwitchesOffAtADeadEndOrFarFromTheBus) {
  struct Case {
    const char* name;
    bl::Vec3 bus;
    float targetZ;  // the dead-end node
    double seconds;
    bool stillOn;
  };
  // The first two cases differ only in how far the dead end is, and the last two only in where the
  // bus stands. The middle one therefore shows that neither a dead end ahead nor a bus 30 m away
  // switches the car off by itself.
  for (const Case& c : {Case{"dead end reached", {30, 1, 0}, 3, 0.2, false},
                        Case{"dead end ahead", {30, 1, 0}, 80, 0.2, true},
                        Case{"far from the bus", {1200, 1, 0}, 80, 0.2, false}}) {
    SCOPED_TRACE(c.name);
    TrafficFixture f;
    f.makeBus(c.bus);
    bl::Object* end = f.aiNode("End", {0, 0, c.targetZ});
    ESVehicleAI* car = f.aiCar({0, 0.05f, 0}, *end);
    f.run(c.seconds);
    EXPECT_EQ(car->object().activeSelf(), c.stillOn);
  }
}

// Positions of a car driving through the fork, sampled every half second.
std::vector<bl::Vec3> forkRun(uint64_t seed) {
  TrafficFixture f;
  // The seed is set before the streets and the car are made, so draws made while setting them up
  // repeat as well.
  f.engine.random().setSeed(seed);
  auto main = f.street({0, 0, 0}, 9);
  auto branch = f.street({12, 0, 110}, 4, 25, "B");
  // Each node moves along x by its distance past z = 110, which turns the branch 45 degrees away
  // from the street: a node at z = 135 moves 25 m, and one at z = 110 stays.
  for (bl::Object* n : branch)
    n->transform().setPosition(n->transform().position() + bl::Vec3{n->transform().position().z - 110, 0, 0});
  // This gives the fifth node of the street a branch, so the run contains a choice that depends on
  // the seed.
  main[4]->getComponent<ESNodeManager>()->ConnectedNode.emplace_back(branch[0]);
  ESVehicleAI* car = f.aiCar({0, 0.05f, 2}, *main[1]);
  std::vector<bl::Vec3> samples;
  for (int i = 0; i < 60; ++i) {
    f.run(0.5);
    samples.push_back(car->transform().position());
  }
  return samples;
}

TEST(AiDriver, TheSameSeedDrivesTheSameWay) {
  const auto first = forkRun(11);
  const auto second = forkRun(11);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    // The comparison is exact, with no tolerance, since a small difference in one frame could grow
    // into another route later.
    EXPECT_EQ(first[i].x, second[i].x) << i;
    EXPECT_EQ(first[i].z, second[i].z) << i;
  }
  // Two runs in which the car never moved would also be equal, so the test asks for real progress
  // too.
  EXPECT_GT(first.back().z, 100) << "the car drove through the fork";
}

}  // namespace
}  // namespace busline::test

namespace busline::test {
namespace {

TEST(MixedTraffic, EachFleetStopsForTheOthersSolidPartsOnly) {
  TrafficFixture f;
  bl::Object* target = f.aiNode("Far", {0, 0, 300});
  ESVehicleAI* ai = f.aiCar({0, 0.05f, 0}, *target);
  bl::Object* other = f.engine.instantiate("Prefabs/Traffic/NodePath/Hatchback");
  // At 60 m to the side the cars do not meet by themselves, and only the handler calls below
  // report contacts.
  other->transform().setPosition({60, 0, 0});
  f.run(0.05);
  auto collider = [](bl::Object& car, const char* part) {
    return car.transform().find(part)->object().getComponent<bl::BoxCollider>();
  };
  ai->onTriggerEnter(*collider(*other, "Sensor"));
  EXPECT_EQ(ai->TriggerObject.get(), nullptr) << "a node-path car's sensor reaching ahead is no obstacle";
  ai->onTriggerEnter(*collider(*other, "Body"));
  // The obstacle kept is the child object that carries the collider, not the root of the other
  // car.
  EXPECT_EQ(ai->TriggerObject.get(), &other->transform().find("Body")->object());

  // The same rule seen from the other fleet: the solid body of an AI car holds a node-path car.
  auto* sensor = other->getComponentInChildren<VehicleColliderScript>();
  sensor->onTriggerEnter(*collider(ai->object(), "Body"));
  EXPECT_FALSE(other->getComponent<TrafficVehicleScript>()->canMove);
}

}  // namespace
}  // namespace busline::test
