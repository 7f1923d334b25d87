// The visible wheels, the per-wheel skid marks and the anti-roll bar on the fixture bus.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "vehicle/addons/bus_alive_parts.h"
#include "vehicle/car_control_fixture.h"
#include "vehicle/wheels/anti_roll_bar.h"
#include "vehicle/wheels/skidmarks.h"
#include "vehicle/wheels/wheel_alignment.h"
#include "vehicle/wheels/wheel_skidmarks.h"

namespace busline::test {
namespace {

// The model is a child of the bus and copies the wheel's local position, which matches only if the
// wheel hangs directly under the bus too. Call it before f.start(), so that the car and the
// collider are set when the scripts begin to run.
WheelAlignment* addWheelModel(CarFixture& f, bl::WheelCollider* wheel) {
  bl::Object* model = f.engine.createObject("Model", &f.bus->transform(), true);
  model->transform().setLocalPosition(wheel->transform().localPosition());
  auto* align = model->addComponent<WheelAlignment>();
  align->carControl = f.car;
  align->CorrespondingCollider = wheel;
  return align;
}

// Kept inactive until both components are on it, because Skidmarks puts its mesh into the
// MeshRenderer of the same object.
Skidmarks* addSkidmarksObject(bl::Engine& engine) {
  bl::Object* o = engine.createObject("Skidmarks", nullptr, false);
  o->addComponent<bl::MeshRenderer>();
  auto* marks = o->addComponent<Skidmarks>();
  o->setActive(true);
  return marks;
}

TEST(WheelAlignment, SitsOnTheGroundThroughTriggersAndTheBusOwnColliders) {
  struct Case {
    const char* what;
    bool onBus;  // a part of the bus, else a trigger volume of the scene
  };
  for (const Case c : {Case{"a trigger volume", false}, Case{"the bus's own body", true}}) {
    SCOPED_TRACE(c.what);
    CarFixture f(true);
    WheelAlignment* align = addWheelModel(f, f.fl);
    bl::Object* box = f.engine.createObject("Obstacle", c.onBus ? &f.bus->transform() : nullptr, false);
    // The box spans y 0.25 to 0.35, between the wheel and the ground. In the trigger case a model
    // resting on it would stand about 0.35 too high, far outside the 0.08 tolerance.
    box->transform().setLocalPosition({-1, 0.3f, 3});
    auto* collider = box->addComponent<bl::BoxCollider>();
    collider->setSize({0.3f, 0.1f, 0.3f});
    // The bus's own box stays solid, so it can be passed over only for belonging to the bus; the
    // scene's box only for being a trigger.
    if (!c.onBus) collider->setTrigger(true);
    box->setActive(true);
    f.start();
    f.step(100);
    EXPECT_NEAR(align->transform().position().y, f.fl->radius, 0.08f) << "on the ground, not on the box";
  }
}

TEST(WheelAlignment, SpinsWithTheWheelAndStandsStillOnTheHandbrakeWhenAsked) {
  CarFixture f;
  WheelAlignment* align = addWheelModel(f, f.fl);
  f.start();
  f.spinFrontLeft(1);
  EXPECT_GT(align->spunDegrees(), 1);
  align->stopOnHandBrake = true;
  f.car->isHandBrakePressed = true;
  const double spun = align->spunDegrees();
  f.spinFrontLeft(-1);
  // Compared exactly, since a held wheel must add nothing at all, not merely a little.
  EXPECT_EQ(align->spunDegrees(), spun);
}

TEST(WheelSkidmarks, AStraightHandbrakeStopLeavesMarksButNoStrip) {
  CarFixture f(true);
  Skidmarks* marks = addSkidmarksObject(f.engine);
  // All four wheels write into the one Skidmarks object, so the counts below are for the whole
  // bus.
  for (bl::WheelCollider* w : {f.fl, f.fr, f.rl, f.rr})
    w->object().addComponent<WheelSkidmarks>()->carControl = f.car;
  f.start();
  f.step(50);
  f.body->setVelocity({0, 0, 60 / 3.6f});
  f.step();
  f.car->isHandBrakePressed = true;
  f.step(10);
  EXPECT_GT(marks->markCount(), 0);
  // Marks without segments mean that no mark was joined to an earlier one: each starts a strip of
  // its own, and nothing is drawn between them.
  EXPECT_EQ(marks->segmentCount(), 0);
  EXPECT_FLOAT_EQ(marks->section(0).intensity, 9.0f / 35);
}

TEST(WheelSkidmarks, WithoutASkidmarksObjectTheBusStillDrives) {
  CarFixture f(true);
  f.rl->object().addComponent<WheelSkidmarks>()->carControl = f.car;
  f.start();
  f.body->setVelocity({0, 0, 60 / 3.6f});
  f.car->isHandBrakePressed = true;
  f.step(20);
  EXPECT_EQ(f.errors(), 0);
  // Having no errors is not enough; the bus must still be moving after 20 steps with the handbrake
  // on.
  EXPECT_GT(f.car->Speed, 1);
}

TEST(AntiRollBar, WheelsWithoutSuspensionTravelGiveNoForceAndNoNaN) {
  CarFixture f(true);
  // Both wheels lose their travel before the start. Travel as a share of a zero suspension
  // distance would divide by 0, and one NaN force would spread into the body's velocity.
  for (bl::WheelCollider* w : {f.fl, f.fr}) w->suspensionDistance = 0;
  auto* bar = f.bus->addComponent<AntiRollBar>();
  bar->WheelL = f.fl;
  bar->WheelR = f.fr;
  f.start();
  f.step(50);
  // Such a wheel counts as fully extended, 1. With 1 on both sides the difference is 0, and so is
  // the bar's force.
  EXPECT_FLOAT_EQ(AntiRollBar::travelOf(*f.fl), 1);
  EXPECT_FALSE(std::isnan(f.body->angularVelocity().x));
}

}  // namespace
}  // namespace busline::test
