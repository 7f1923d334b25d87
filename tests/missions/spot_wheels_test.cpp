/*
 * Checks what a parking spot needs to judge a bus: the angle between two yaws, the way from a
 * wheel's collider to its bus, and the set of wheels counted inside. The angle is plain
 * arithmetic. The other two work on colliders that WheelScene creates in a running engine, so
 * parents, tags and destruction behave as in a level.
 */
#include <gtest/gtest.h>

#include "level/level_fixture.h"
#include "missions/spot_wheels.h"
#include "platform/physics/box_collider.h"

namespace busline {
namespace {

TEST(SpotWheels, YawDifferenceTakesTheShortWayRound) {
  struct Case {
    float a, b, degrees;
  };
  // Whole turns drop out and what exceeds 180 is taken the other way: 10 and 350 are 340 apart, so
  // 20, and 0 and 720 give 0.
  const Case cases[] = {{0, 0, 0},      {10, 350, 20}, {350, 10, 20}, {180, 0, 180},
                        {90, 270, 180}, {359, 0, 1},   {0, 720, 0},   {45, 100, 55}};
  for (const Case& c : cases) {
    EXPECT_NEAR(yawDifference(c.a, c.b), c.degrees, 1e-3) << c.a << " and " << c.b;
  }
}

struct WheelScene {
  test::LevelFixture f;
  bl::Collider* collider(const char* name, bl::Object* parent) {
    bl::Object* o = f.engine.createObject(name, parent ? &parent->transform() : nullptr);
    return o->addComponent<bl::BoxCollider>();
  }
};

TEST(SpotWheels, OnlyTheWheelsOfTheObjectTaggedCarAreTheBuss) {
  WheelScene s;
  bl::Object* bus = s.f.engine.createObject("Bus");
  bus->setTag("Car");
  // The axle itself has no "Car" tag, so the lookup must climb past a wheel's direct parent to
  // reach the bus.
  bl::Object* axle = s.f.engine.createObject("RearAxle", &bus->transform());
  bl::Object* traffic = s.f.engine.createObject("Traffic Car");
  EXPECT_EQ(busOfWheel(*s.collider("Wheel_FL", bus)), bus);
  EXPECT_EQ(busOfWheel(*s.collider("FrontWheel", axle)), bus) << "deeper in the bus";
  EXPECT_EQ(busOfWheel(*s.collider("Busbody", bus)), nullptr) << "not a wheel";
  EXPECT_EQ(busOfWheel(*s.collider("Wheel_FL", traffic)), nullptr) << "another car's wheel";
  EXPECT_EQ(busOfWheel(*s.collider("Wheel", nullptr)), nullptr);
}

TEST(SpotWheels, EachWheelCountsOnceAndOnlyCountedWheelsLeave) {
  WheelScene s;
  bl::Object* bus = s.f.engine.createObject("Bus");
  bl::Collider* w[5];
  for (auto*& c : w) c = s.collider("Wheel", bus);
  SpotWheels wheels;
  EXPECT_TRUE(wheels.add(*w[0]));
  EXPECT_FALSE(wheels.add(*w[0]));
  EXPECT_FALSE(wheels.remove(*w[1])) << "never counted";
  EXPECT_EQ(wheels.count(), 1);
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(wheels.add(*w[i]));
  EXPECT_FALSE(wheels.add(*w[4])) << "a bay holds four";
  EXPECT_EQ(wheels.count(), 4);
  // No remove() follows: after one frame the count must fall from 4 to 3 by itself.
  s.f.engine.destroy(&w[3]->object());
  s.f.run(test::kLevelFrame);
  EXPECT_EQ(wheels.count(), 3) << "a wheel destroyed inside drops out";
  EXPECT_TRUE(wheels.remove(*w[0]));
  EXPECT_EQ(wheels.count(), 2);
}

}  // namespace
}  // namespace busline
