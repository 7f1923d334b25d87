// The six bus templates carry everything the game looks up on a bus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bus_test_support.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "vehicle/car_control.h"

namespace busline::test {
namespace {

// The paths run from Bus1 to Bus6. The tests build a new engine for each path, so error counts and
// objects of one bus do not carry over to the next.
std::vector<std::string> busTemplates() {
  std::vector<std::string> out;
  for (int n = 1; n <= 6; ++n) out.push_back("Prefabs/Buses/Bus" + std::to_string(n));
  return out;
}

TEST(BusTemplates, BuildWithoutErrorsAsTaggedBusesOnFourWheels) {
  for (const std::string& path : busTemplates()) {
    SCOPED_TRACE(path);
    GameEngine g;
    bl::Object* bus = g.engine.instantiate(path);
    ASSERT_NE(bus, nullptr) << g.errorText();
    EXPECT_EQ(g.errors(), 0) << g.errorText();
    EXPECT_NE(bus->name().find("Bus"), std::string::npos);
    EXPECT_EQ(bus->tag(), "Car");
    auto* body = bus->getComponent<bl::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic()) << "held until driving begins";
    auto* car = bus->getComponent<CarControl>();
    ASSERT_NE(car, nullptr);

    const std::vector<bl::WheelCollider*> wheels = bus->getComponentsInChildren<bl::WheelCollider>(true);
    ASSERT_EQ(wheels.size(), 4u);
    for (bl::WheelCollider* w : wheels) EXPECT_NE(w->object().name().find("Wheel"), std::string::npos);
    // Has to pass before the positions are read, as the four references are followed without
    // another check.
    ASSERT_TRUE(car->Wheel_FL && car->Wheel_FR && car->Wheel_RL && car->Wheel_RR);
    const bl::Vec3 fl = car->Wheel_FL->transform().localPosition(),
                   fr = car->Wheel_FR->transform().localPosition();
    const bl::Vec3 rl = car->Wheel_RL->transform().localPosition(),
                   rr = car->Wheel_RR->transform().localPosition();
    // In bus space x grows to the right and z towards the front, so left wheels have a negative x.
    // Swapped references would steer or drive the wrong wheels yet still pass the count above.
    EXPECT_LT(fl.x, 0);
    EXPECT_GT(fr.x, 0);
    EXPECT_LT(rl.x, 0);
    EXPECT_GT(rr.x, 0);
    EXPECT_GT(fl.z, rl.z + 3) << "front wheels ahead of the rear ones";
    // Guards the read of element 0 on the next line.
    ASSERT_FALSE(car->GearRatio.empty());
    EXPECT_GT(car->GearRatio[0], 0);
    EXPECT_TRUE(car->COM && car->engineAudio && car->skidAudio && car->hitAudio);
    EXPECT_TRUE(car->brakeLights && car->reverseLights && car->blinkLights);
    EXPECT_TRUE(car->leftIndicator && car->rightIndicator);
  }
}

// These parts are found by name at run time, so renaming one in the generator still compiles and
// shows up only as a null result here.
TEST(BusTemplates, HaveTheNamedPartsOtherComponentsLookUp) {
  const char* named[] = {"COM",
                         "Sounds",
                         "Audio",
                         "SkidAudio",
                         "Skid Sound AudioSource",
                         "LevelCompleteCameraPos",
                         "LevelFailedCameraPos",
                         "Busbody",
                         "Wheels",
                         "Steer",
                         "Door",
                         "Glass",
                         "Windscreen"};
  for (const std::string& path : busTemplates()) {
    SCOPED_TRACE(path);
    GameEngine g;
    bl::Object* bus = g.engine.instantiate(path);
    ASSERT_NE(bus, nullptr);
    for (const char* name : named) EXPECT_NE(childOf(*bus, name), nullptr) << name;
    auto* car = bus->getComponent<CarControl>();

    // Sounds: off until "EnableSounds"; the engine loop two levels down.
    bl::Object* sounds = childOf(*bus, "Sounds");
    ASSERT_NE(sounds, nullptr);
    EXPECT_FALSE(sounds->activeSelf());
    bl::Transform* engineSound = sounds->transform().find("Engine");
    ASSERT_NE(engineSound, nullptr);
    // Compares addresses, not names: the car's reference must point at the source inside this very
    // bus, and a source elsewhere with the same name would not do.
    EXPECT_EQ(&car->engineAudio->object(), &engineSound->object());
    EXPECT_TRUE(car->engineAudio->loop);
    EXPECT_EQ(&car->skidAudio->object(), childOf(*bus, "SkidAudio"));
    EXPECT_EQ(&car->hitAudio->object(), childOf(*bus, "Audio"));
    // The clips must be there before their asset names are read below.
    for (bl::AudioSource* s : {car->engineAudio.get(), car->skidAudio.get(), car->hitAudio.get()}) {
      ASSERT_TRUE(s->clip);
    }
    EXPECT_EQ(car->engineAudio->clip->assetName, "engine");
    EXPECT_EQ(car->skidAudio->clip->assetName, "skid");
    EXPECT_EQ(car->hitAudio->clip->assetName, "crash");
    EXPECT_NE(bus->getComponent<bl::AudioSource>(), nullptr) << "the root's own source, for PlaySound";

    // The body is drawn and collides; windows share the bus glass materials.
    bl::Object* body = childOf(*bus, "Busbody");
    EXPECT_NE(body->getComponent<bl::MeshRenderer>(), nullptr);
    auto* hull = body->getComponent<bl::MeshCollider>();
    ASSERT_NE(hull, nullptr);
    EXPECT_TRUE(hull->convex());
    // Compares with the pointer held by the asset registry. A private copy of the material would
    // look the same but fail, and changes to the shared one would not reach it.
    EXPECT_EQ(childOf(*bus, "Glass")->getComponent<bl::MeshRenderer>()->sharedMaterial(),
              g.engine.assets().get<bl::Material>("busGlass"));
    EXPECT_EQ(childOf(*bus, "Windscreen")->getComponent<bl::MeshRenderer>()->sharedMaterial(),
              g.engine.assets().get<bl::Material>("busWindscreen"));

    // Lamps start dark.
    for (bl::Object* lamp : {car->brakeLights.get(), car->reverseLights.get(), car->blinkLights.get(),
                             car->leftIndicator.get(), car->rightIndicator.get()}) {
      // Tests the lamp's own flag, so a lamp that is dark only because its parent is off does not
      // pass.
      EXPECT_FALSE(lamp->activeSelf()) << lamp->name();
      EXPECT_NE(lamp->getComponent<bl::MeshRenderer>(), nullptr) << lamp->name();
    }

    // The camera viewpoints look at the bus.
    for (const char* view : {"LevelCompleteCameraPos", "LevelFailedCameraPos"}) {
      const bl::Transform& t = childOf(*bus, view)->transform();
      // Aims at a point 1.3 above the root, not at the ground under the bus. Both vectors have
      // length 1, so a dot product over 0.99 means the view is less than about 8 degrees off.
      const bl::Vec3 toBus = normalized(bus->transform().position() + bl::Vec3{0, 1.3f, 0} - t.position());
      EXPECT_GT(dot(t.forward(), toBus), 0.99f) << view;
    }
  }
}

// The letter test on the names is case-sensitive, matches anywhere and works in both directions. A
// left rear wheel model called "RL" would fail, since its "R" would have it thrown to the right.
TEST(BusTemplates, ShowFourWheelsWhereTheWheelCollidersAreWithTheRightOnesNamedSo) {
  for (const std::string& path : busTemplates()) {
    SCOPED_TRACE(path);
    GameEngine g;
    bl::Object* bus = g.engine.instantiate(path);
    ASSERT_NE(bus, nullptr);
    bl::Object* wheels = childOf(*bus, "Wheels");
    ASSERT_NE(wheels, nullptr);
    ASSERT_EQ(wheels->transform().childCount(), 4);
    std::vector<bl::WheelCollider*> colliders = bus->getComponentsInChildren<bl::WheelCollider>(true);
    for (bl::Transform* model : wheels->transform().children()) {
      EXPECT_NE(model->object().getComponent<bl::MeshRenderer>(), nullptr);
      const bl::Vec3 at = model->localPosition();
      // A blast throws wheels whose name contains "R" to the right and the others to the left.
      EXPECT_EQ(model->object().name().find('R') != std::string::npos, at.x > 0) << model->object().name();
      // Only x and z are compared, so a model may sit at another height than its collider. Exactly
      // one match is wanted: 0 means a wheel drawn where nothing carries the bus, 2 means
      // colliders on top of each other.
      int matches = 0;
      for (bl::WheelCollider* c : colliders) {
        const bl::Vec3 w = c->transform().localPosition();
        if (std::fabs(w.x - at.x) < 1e-4f && std::fabs(w.z - at.z) < 1e-4f) ++matches;
      }
      EXPECT_EQ(matches, 1) << model->object().name();
    }
  }
}

TEST(BusTemplates, HaveADoorThatSwingsOutAboutItsLocalUpAxis) {
  for (const std::string& path : busTemplates()) {
    SCOPED_TRACE(path);
    GameEngine g;
    bl::Object* bus = g.engine.instantiate(path);
    ASSERT_NE(bus, nullptr);
    bl::Object* door = childOf(*bus, "Door");
    ASSERT_NE(door, nullptr);
    auto* panel = door->getComponent<bl::MeshRenderer>();
    ASSERT_TRUE(panel && panel->mesh());
    const bl::Bounds b = panel->mesh()->bounds();
    // The mesh must start at z = 0 because the door turns about its own origin. A mesh centred
    // there would spin in the doorway instead of swinging out.
    EXPECT_NEAR(b.min().z, 0, 0.01f) << "hinged at its local origin";
    EXPECT_GT(b.max().z, 0.8f);
    // Opened (local y = 90) its free edge stands out from the right-hand side.
    door->transform().setLocalEulerAngles({0, 90, 0});
    // A quarter turn about y carries local +z to +x. With a door 0.9 wide the free edge ends up
    // 0.9 to the right of the hinge, which passes the 0.8 below. The height of 1 has no effect on
    // the result.
    const bl::Vec3 freeEdge = door->transform().transformPoint({0, 1, b.max().z});
    // The edge is brought back into bus space, where the door's local position is also given, so
    // the two x values can be compared.
    EXPECT_GT(bus->transform().inverseTransformPoint(freeEdge).x, door->transform().localPosition().x + 0.8f);
  }
}

TEST(BusTemplates, SettleOnTheirWheelsWithTheBodyClearOfTheGround) {
  for (const std::string& path : busTemplates()) {
    SCOPED_TRACE(path);
    GameEngine g;
    // Created inactive and switched on once its collider has its final size. The box is 2 high and
    // centred at y = -1, so its top lies at -1 + 1 = 0, the level the root is expected to rest at.
    bl::Object* ground = g.engine.createObject("Ground", nullptr, false);
    ground->transform().setPosition({0, -1, 0});
    ground->addComponent<bl::BoxCollider>()->setSize({100, 2, 100});
    ground->setActive(true);
    bl::Object* bus = g.engine.instantiate(path);
    ASSERT_NE(bus, nullptr);
    g.engine.runFrame(0.02);
    bus->sendMessage("EnableSounds");
    // 150 frames of 0.02 s give the suspension 3 seconds to come to rest before anything is
    // measured.
    for (int i = 0; i < 150; ++i) g.engine.runFrame(0.02);
    EXPECT_NEAR(bus->transform().position().y, 0, 0.05f) << "the root rests at ground level";
    // Allows a lean of about 2.6 degrees at most, as the cosine of that angle is 0.999.
    EXPECT_GT(bus->transform().up().y, 0.999f);
    for (bl::WheelCollider* w : bus->getComponentsInChildren<bl::WheelCollider>())
      EXPECT_TRUE(w->isGrounded());
    EXPECT_EQ(g.errors(), 0) << g.errorText();
  }
}

}  // namespace
}  // namespace busline::test
