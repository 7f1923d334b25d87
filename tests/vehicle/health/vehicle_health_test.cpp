#include <gtest/gtest.h>

#include <string>

#include "level/level_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "state/constants.h"
#include "vehicle/child_lookup.h"
#include "level/scene_lookup.h"
#include "vehicle/health/car_blast_script.h"
#include "vehicle/health/vehicle_health_script.h"

namespace busline {
namespace {

// A real bus on the ground, the driving camera, and the health bar with its blast view, fire and failed
// screen.
struct VehicleHealthScene {
  test::LevelFixture f;
  bl::Object* bus = nullptr;
  bl::Object* mainCamera = nullptr;
  bl::Object* blastCamera = nullptr;
  bl::Object* fire = nullptr;
  bl::Object* failedScreen = nullptr;
  bl::Object* hud = nullptr;
  bl::Image* bar = nullptr;
  VehicleHealthScript* health = nullptr;

  VehicleHealthScene() {
    bl::Engine& e = f.engine;
    bl::Object* ground = e.createObject("Ground");
    ground->setTag("City");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<bl::BoxCollider>()->setSize({200, 1, 200});
    bus = e.instantiate("Prefabs/Buses/Bus1");
    mainCamera = e.createObject("Main Camera");
    mainCamera->setTag("MainCamera");
    mainCamera->addComponent<bl::Camera>();
    // The blast camera, the fire and the failed screen start switched off, so finding them on
    // later proves that the blast sequence did it.
    blastCamera = e.createObject("BlastCamera", nullptr, false);
    blastCamera->addComponent<bl::Camera>();
    fire = e.createObject("BusFire", nullptr, false);
    bl::Object* canvas = e.createObject("Canvas");
    hud = e.createObject("HUD", &canvas->transform());
    failedScreen = e.createObject("LevelFailed", &canvas->transform(), false);
    // The holder stays inactive until the script's fields are filled in, so the script first runs
    // with its references set. The panel inside it also starts off and has to be shown by the
    // script.
    bl::Object* holder = e.createObject("VehicleHealth", &canvas->transform(), false);
    bl::Object* panel = e.createObject("Panel", &holder->transform(), false);
    bar = e.createObject("Fill", &panel->transform())->addComponent<bl::Image>();
    health = holder->addComponent<VehicleHealthScript>();
    health->healthImage = bar;
    health->cam = blastCamera;
    health->fireParticles = fire;
    health->thingsToHodeOnBlast = {hud};
    health->levelFailedDialog = failedScreen;
    holder->setActive(true);
    f.run(0.1);
  }

  // Hits land back to back with no frame between them, so the bar can be checked before any timed
  // step of the blast has run.
  void hit(int times) {
    for (int i = 0; i < times; ++i) health->DecreaseHealth();
  }
};

TEST(VehicleHealth, TwoHundredHitsLeaveASliverAndTheNextStagesTheBlastToTheFailedScreen) {
  VehicleHealthScene s;
  EXPECT_TRUE(s.bar->object().parent()->activeSelf()) << "the bar is shown on the first frame";
  s.hit(200);
  EXPECT_GT(s.bar->fillAmount(), 0.0f);
  EXPECT_FALSE(Constants::isLevelFail);
  EXPECT_EQ(s.bus->tag(), "Car");

  // Keeps hold of the shared material itself, to see later whether the blast changed it.
  const auto sharedPaint =
      findChildDeep(*s.bus, "Busbody")->getComponent<bl::MeshRenderer>()->sharedMaterial();
  // A copy by value, taken before the fatal hit, so it still holds the old colour for the
  // comparison after the blast.
  const bl::Color paint = sharedPaint->color;
  // Hit 201 empties the bar. The flag, the tag and the fire must change within the call, as no
  // frame runs before the checks.
  s.hit(1);
  EXPECT_EQ(s.bar->fillAmount(), 0.0f);
  EXPECT_TRUE(Constants::isLevelFail);
  EXPECT_EQ(s.bus->tag(), "Untagged");
  EXPECT_TRUE(s.fire->activeSelf());
  EXPECT_TRUE(s.fire->transform().isChildOf(s.bus->transform()));

  s.f.run(0.45);  // 0.4 s of fire: the cut to the view behind the bus
  EXPECT_FALSE(s.mainCamera->activeSelf());
  EXPECT_TRUE(s.blastCamera->activeSelf());
  EXPECT_EQ(s.blastCamera->transform().parent()->object().name(), "LevelFailedCameraPos");

  // Brings the clock to 2.45 s after the last hit: 0.45 s already run, 1.85 s up to the blast and
  // 0.15 s of margin.
  s.f.run(1.85 + 0.15);  // the blast: the camera is let go, the wheels come off
  EXPECT_EQ(s.blastCamera->transform().parent(), nullptr);
  EXPECT_EQ(findChildDeep(*s.bus, "Wheels")->transform().childCount(), 0);
  s.f.run(0.1);
  bl::MeshRenderer* body = findChildDeep(*s.bus, "Busbody")->getComponent<bl::MeshRenderer>();
  EXPECT_EQ(body->material()->color.r, 0.0f) << "burnt black";
  EXPECT_EQ(sharedPaint->color.r, paint.r) << "on its own copy: the other buses keep their paint";
  EXPECT_FALSE(s.hud->activeSelf());

  // 0.45 + 2.0 + 0.1 + 1.8 makes 4.35 s, just short of the moment the failed screen is due.
  s.f.run(1.8);
  EXPECT_FALSE(s.failedScreen->activeSelf()) << "4.35 s after the last hit";
  s.f.run(0.15);  // 4.5 s after it
  EXPECT_TRUE(s.failedScreen->activeSelf());
  EXPECT_EQ(Constants::levelFailedText, "Gangsters destoyed the Bus");
}

TEST(VehicleHealth, HitsAfterAnotherFailureLowerTheBarButStartNothing) {
  VehicleHealthScene s;
  // The other failure has to be in place before the first hit, since the flag is what keeps the
  // blast from starting.
  Constants::isLevelFail = true;
  Constants::levelFailedText = "You ran out of fuel";
  // More than the 201 hits that empty a full bar, so the bar must also stay at zero once it is
  // there.
  s.hit(260);
  EXPECT_EQ(s.bar->fillAmount(), 0.0f);
  // Longer than the 4.5 s the blast sequence takes, so a failed screen that was wrongly scheduled
  // would have appeared by now.
  s.f.run(5);
  EXPECT_EQ(s.bus->tag(), "Car");
  EXPECT_FALSE(s.failedScreen->activeSelf());
  EXPECT_EQ(Constants::levelFailedText, "You ran out of fuel");
}

TEST(CarBlast, WheelsWithAnRInTheNameFlyRightTheOthersLeft) {
  test::LevelFixture f;
  bl::Object* bus = f.engine.createObject("Bus");
  // Turned by 30 degrees so that the bus's right differs from the world's x axis; a push along the
  // world axis would not pass for one along the bus.
  bus->transform().setRotation(bl::angleAxis(30, bl::Vec3::up()));
  bus->addComponent<bl::RigidBody>()->setUseGravity(false);
  auto* blast = bus->addComponent<CarBlastScript>();
  blast->force = 4000;  // a push that shows in a few steps
  bl::Object* wheels = f.engine.createObject("Wheels", &bus->transform());
  std::vector<bl::Object*> thrown;
  // The match is on a capital R only: LeftFront and Spare contain a small r and must still go
  // left.
  for (const char* name : {"RightFront", "LeftFront", "Rear R", "Spare"}) {
    bl::Object* w = f.engine.createObject(name, &wheels->transform());
    // Uses the count before the push, giving x = -30, -10, 10 and 30. The gap of 20 keeps the
    // wheels from touching. RightFront sits on the left and Spare on the right, so the name and
    // not the place decides the side.
    w->transform().setLocalPosition({static_cast<float>(thrown.size()) * 20 - 30, 0, 0});
    w->addComponent<bl::BoxCollider>();  // the shape its mesh would give
    thrown.push_back(w);
  }
  bus->sendMessage("BlastCar");
  f.run(0.2);
  EXPECT_EQ(bus->getComponent<bl::RigidBody>()->mass(), 25000);
  EXPECT_EQ(wheels->transform().childCount(), 0);
  const bl::Vec3 right = bus->transform().right();
  for (bl::Object* w : thrown) {
    SCOPED_TRACE(w->name());
    EXPECT_EQ(w->transform().parent(), nullptr);
    // The test gave the wheels a collider but no body, so a body found here was added by the
    // blast.
    auto* body = w->getComponent<bl::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass(), 200);
    const float sideways = bl::dot(body->velocity(), right);
    if (w->name().find('R') != std::string::npos) {
      EXPECT_GT(sideways, 0.1f) << "pushed to the bus's right";
    } else {
      EXPECT_LT(sideways, -0.1f) << "pushed to the bus's left";
    }
  }
}

TEST(PlayerBusLookup, AMissingBusIsReportedOnceAndTheCallerCarriesOn) {
  test::LevelFixture f;
  // Declared outside the loop so that the three lookups share it; this is how the second and third
  // know the warning has been given.
  bool reported = false;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(findPlayerBus(f.engine, "a test", reported), nullptr);
  EXPECT_EQ(f.engine.log().count(bl::LogLevel::Warning), 1);
}

}  // namespace
}  // namespace busline
