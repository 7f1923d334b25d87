// A pick-up in the real Level scene, level 3: the bus is set down in the
// Hotel bay as a driver would leave it, and the stop takes it over.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level/level_fixture.h"
#include "missions/objective_dialog_script.h"
#include "missions/pickup/pick_spot_collider_script.h"
#include "platform/anim/anim_module.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/ui/text.h"
#include "state/constants.h"

namespace busline {
namespace {

const char* const kPickupSpot = "Levels/Level3/Spots/pickup Hotel";

bl::Object* pickupFind(bl::Engine& engine, const std::string& path) {
  bl::Object* o = engine.find(path);
  if (!o) ADD_FAILURE() << "no active object " << path;
  return o;
}

bl::Object* pickupChild(bl::Object& root, const std::string& path) {
  bl::Transform* t = root.transform().find(path);
  if (!t) ADD_FAILURE() << "no " << path << " under " << root.path();
  return t ? &t->object() : nullptr;
}

TEST(PickupLevel, LevelThreeBusInTheHotelBayBoardsPassengersAndAnnouncesTheNextLeg) {
  test::LevelFixture f;
  bl::registerAnimModule(f.engine);
  Constants::levelNum = 3;
  ASSERT_TRUE(f.engine.scenes().loadSceneNow("Level")) << f.errors();
  f.run(8);  // the cover, the objective typed
  bl::Object* dialog = pickupFind(f.engine, "Canvas/ObjectiveDialog");
  ASSERT_TRUE(dialog);
  dialog->getComponent<ObjectiveDialogScript>()->OkClicked();
  f.run(0.5);

  bl::Object* spot = pickupFind(f.engine, kPickupSpot);
  bl::Object* bus = f.engine.findWithTag("Car");
  ASSERT_TRUE(spot && bus);
  auto* pick = pickupChild(*spot, "SpotGroup/PickSpot")->getComponent<PickSpotColliderScript>();
  bl::Object* reposition = pickupChild(*spot, "SpotGroup/RepositionPoint");
  bl::Object* parking = f.engine.find("Levels/Level3/Spots/parking Bus Terminal");
  EXPECT_EQ(parking, nullptr) << "the next spot waits for the pick-up";
  auto* body = bus->getComponent<bl::RigidBody>();
  ASSERT_FALSE(body->isKinematic());
  // The first stop waits for the end of the checkpoint route, which enables it through the spot object.
  EXPECT_FALSE(pick->enabledForBus());
  EXPECT_EQ(spot->sendMessage("EnableParkingSpot"), 1);
  EXPECT_TRUE(pick->enabledForBus());

  // Set down in the bay a little off its middle, facing its way, and left to settle.
  const bl::Transform& at = reposition->transform();
  bus->transform().setPosition(at.position() + at.right() * 0.3f + at.forward() * 0.8f +
                               bl::Vec3{0, 0.4f, 0});
  bus->transform().setRotation(at.rotation());
  body->setVelocity({});
  f.run(1.0);
  EXPECT_EQ(pick->wheelCount(), 4);
  EXPECT_TRUE(pick->filling());
  ASSERT_TRUE(pick->parkingFiller);
  const float early = pick->parkingFiller->fillAmount();
  f.run(0.5);
  EXPECT_GT(pick->parkingFiller->fillAmount(), early + 0.1f) << "the bar fills at 0.35 a second";

  for (double t = 0; t < 4 && !pick->onSpot(); t += test::kLevelFrame) f.run(test::kLevelFrame);
  ASSERT_TRUE(pick->onSpot()) << "the bar is full within 2.9 s";
  EXPECT_TRUE(body->isKinematic());
  f.run(1.7);  // 0.6 s, then the door swings open over 1 s
  bl::Object* door = pickupChild(*bus, "Door");
  EXPECT_NEAR(door->transform().localEulerAngles().y, 90, 1);
  EXPECT_NEAR(bus->transform().position().x, at.position().x, 0.01f);
  EXPECT_NEAR(bus->transform().position().z, at.position().z, 0.01f);
  EXPECT_TRUE(pick->spotCam->activeSelf());
  EXPECT_TRUE(Constants::ignoreCollision);
  EXPECT_EQ(pick->busGlass->color, bl::Color::black());
  bl::Object* firstPassenger = pickupChild(*spot, "Passengers/Passenger1");
  const float z0 = firstPassenger->transform().localPosition().z;
  f.run(1.5);
  EXPECT_GT(firstPassenger->transform().localPosition().z, z0 + 0.5f) << "the queue walks to the door";

  f.run(8.0);  // the walk-in, the door shut, the dialog slid in and typing
  EXPECT_FALSE(spot->activeInHierarchy() && pickupChild(*spot, "Passengers")->activeInHierarchy());
  EXPECT_NE(f.engine.find("Levels/Level3/Spots/parking Bus Terminal"), nullptr) << "the next spot is on";
  EXPECT_NE(pick->busGlass->color, bl::Color::black());
  EXPECT_NEAR(door->transform().localEulerAngles().y, 0, 1);
  auto* text = pickupFind(f.engine, "Canvas/ObjectiveDialog/Dialog/ObjText")->getComponent<bl::Text>();
  EXPECT_EQ(text->text(), "Take the Passengers to Bus Terminal");
  EXPECT_TRUE(pick->spotCam->activeInHierarchy()) << "the stop stays in view until the objective is taken";

  dialog->getComponent<ObjectiveDialogScript>()->OkClicked();
  f.run(0.1);
  EXPECT_FALSE(pick->spotCam->activeSelf());
  EXPECT_FALSE(body->isKinematic()) << "the bus is the player's again";
  EXPECT_FALSE(Constants::ignoreCollision);
  EXPECT_EQ(f.errors(), 0);
}

}  // namespace
}  // namespace busline
