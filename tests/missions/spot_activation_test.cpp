/*
 * Moves a vehicle into and out of a trigger volume and checks that the object listed in
 * thingsToActivate is active only while the vehicle is inside and its root is tagged "Car". Each
 * case has a fixture of its own; the vehicle is placed by setting its position, and 0.1 s of
 * running gives the physics time to report the change.
 */
#include <gtest/gtest.h>

#include "level/level_fixture.h"
#include "missions/spot_activation_script.h"

namespace busline {
namespace {

using test::LevelFixture;

TEST(SpotActivationTest, ShowsItsThingsWhileThePlayersBusIsInside) {
  struct Case {
    const char* name;
    const char* rootTag;
    bool shown;
  };
  for (const Case c : {Case{"the bus", "Car", true}, Case{"a traffic car", "Untagged", false}}) {
    SCOPED_TRACE(c.name);
    LevelFixture f;
    bl::Object* arrows = f.engine.createObject("Arrows", nullptr, false);
    bl::Object* volume = f.engine.createObject("Spot");
    volume->transform().setPosition({0, 1, 20});
    auto* box = volume->addComponent<bl::BoxCollider>();
    box->setTrigger(true);
    // Centred at z 20 and 14 long, the volume spans z 13 to 27, so the stops at z 0 and z 60 lie
    // outside it.
    box->setSize({6, 3, 14});
    volume->addComponent<SpotActivationScript>()->thingsToActivate = {arrows};
    bl::Object* vehicle = f.makeBus({0, 1, 0});
    // Set after makeBus, so the two cases differ in nothing but the root's tag.
    vehicle->setTag(c.rootTag);
    // A collider on a child: what counts is the tag of its root.
    f.engine.createObject("Body", &vehicle->transform())->addComponent<bl::BoxCollider>();
    f.run(0.1);
    EXPECT_FALSE(arrows->activeSelf());
    vehicle->transform().setPosition({0, 1, 20});
    f.run(0.1);
    EXPECT_EQ(arrows->activeSelf(), c.shown);
    vehicle->transform().setPosition({0, 1, 60});
    f.run(0.1);
    EXPECT_FALSE(arrows->activeSelf());
  }
}

}  // namespace
}  // namespace busline
