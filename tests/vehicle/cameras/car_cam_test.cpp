// The driving camera rig on a stand-in bus: switching placements, the static
// and trailing placements, the shake on rough ground and bad set-ups.
#include <gtest/gtest.h>

#include <cmath>

#include "camera_fixture.h"
#include "platform/math/quat.h"
#include "vehicle/cameras/noise_gen.h"

namespace busline::test {
namespace {

// Runs CarCam against a bus in small worlds, first its switching, then its placements, its shake
// and its handling of bad set-ups. A test lays the ground it needs, adds the bus, builds the rig
// from a list of placements and runs frames before it checks the camera. Table rows each get a
// fresh fixture, so no camera index or remembered ground carries over. The three placements made
// here differ in pitch (10, 20 and 30 degrees), which lets the switching tests tell from the
// camera's angles which one is in force.
std::vector<CameraPosition> threeTrailing() {
  return {trailing({0, 4, -12}, {10, 0, 0}), trailing({0, 10, -16}, {20, 0, 0}),
          trailing({0, 2, -6}, {30, 0, 0})};
}

TEST(CarCamSwitching, TheCameraButtonStepsThroughThePlacementsInARing) {
  struct Case {
    int presses;
    int index;
  };
  // The index is the number of presses modulo the 3 placements: the third press wraps to 0 and the
  // fourth gives 1 again.
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{4, 1}}) {
    SCOPED_TRACE(c.presses);
    CameraFixture f;
    f.bus();
    CarCam* cam = f.rig(threeTrailing());
    f.frames(1);
    for (int i = 0; i < c.presses; ++i) f.tap("c");
    EXPECT_EQ(cam->camIndex, c.index);
    // The angles are checked besides the index, since a switch that only counted would leave the
    // camera looking the old way.
    const bl::Vec3 wanted = cam->cameraPositions[c.index].cameraRotationOffset;
    EXPECT_TRUE(near(f.camera->transform().localEulerAngles(), wanted, 1e-3f))
        << f.camera->transform().localEulerAngles();
  }
}

TEST(CarCamSwitching, CallsAndMessagesSwitchAsTheButtonDoes) {
  CameraFixture f;
  f.bus();
  CarCam* cam = f.rig(threeTrailing());
  f.frames(1);
  // Two calls with no frame between them must both count, 0 to 1 to 2. Whatever stops a key press
  // from switching twice therefore cannot simply allow one switch per frame.
  cam->ChangeCamera();
  cam->ChangeCamera();
  EXPECT_EQ(cam->camIndex, 2);
  f.rigObject->sendMessage("ChangeCamera");
  EXPECT_EQ(cam->camIndex, 0);
  EXPECT_TRUE(near(f.camera->transform().localEulerAngles(), {10, 0, 0}, 1e-3f));
}

// Stands in for the driver input hub, which switches the camera on key "c"
// while the rig also reads "c" through its camera button.
class KeySwitcher : public bl::Component {
 public:
  CarCam* cam = nullptr;
  void everyFrame() override {
    if (engine().system<bl::Input>()->keyDown("c")) cam->ChangeCamera();
  }
};

TEST(CarCamSwitching, OneKeyPressReachingTheHubAndTheRigSwitchesOnce) {
  // The hub object is created before or after the rig to get both run orders. If one press
  // switched twice, the first tap would give index 2 instead of 1.
  for (bool hubFirst : {true, false}) {
    SCOPED_TRACE(hubFirst ? "hub runs first" : "rig runs first");
    CameraFixture f;
    f.bus();
    bl::Object* hub = hubFirst ? f.engine.createObject("InputManager") : nullptr;
    KeySwitcher* switcher = hub ? hub->addComponent<KeySwitcher>() : nullptr;
    CarCam* cam = f.rig(threeTrailing());
    if (!switcher) switcher = f.engine.createObject("InputManager")->addComponent<KeySwitcher>();
    // KeySwitcher uses this pointer unchecked when the key goes down, so it must be set before the
    // first tap.
    switcher->cam = cam;
    f.frames(1);
    f.tap("c");
    EXPECT_EQ(cam->camIndex, 1);
    f.tap("c");
    EXPECT_EQ(cam->camIndex, 2);
  }
}

TEST(CarCamPlacements, AStaticPlacementRidesWithTheBusWithoutItsRotationOffset) {
  CameraFixture f;
  f.road("Untagged", 0, 0, 1000);
  bl::Object* level = f.engine.createObject("Level");
  f.bus({3, 0, 5}, 30);
  CameraPosition seat;
  seat.isStatic = true;
  seat.xOffset = -0.65f;
  seat.yOffset = 2.15f;
  seat.zOffset = 4.1f;
  // A pitch of 20 degrees is given on purpose: if a static placement applied it, the camera's
  // rotation would no longer equal the bus's.
  seat.cameraRotationOffset = {20, 0, 0};
  // The rig starts as a child of the level object, yet the loop expects it to have no parent from
  // the first frame on: it has to detach itself to follow the bus in world space.
  f.rig({seat}, &level->transform());
  // The extra 1 m/s along x makes the direction of travel differ from the heading, so a rig that
  // turned to the velocity would fail the rotation check.
  f.drive(f.busObject->transform().forward() * 8 + bl::Vec3{1, 0, 0});
  for (int i = 0; i < 20; ++i) {
    f.frames(1);
    const bl::Transform& bus = f.busObject->transform();
    const bl::Transform& rig = f.rigObject->transform();
    EXPECT_EQ(rig.parent(), nullptr);
    EXPECT_TRUE(near(rig.position(), bus.position(), 1e-5f)) << rig.position() << bus.position();
    EXPECT_TRUE(bl::approximately(rig.rotation(), bus.rotation(), 1e-5f));
    EXPECT_TRUE(bl::approximately(f.camera->transform().rotation(), bus.rotation(), 1e-5f));
    EXPECT_TRUE(near(f.camera->transform().localPosition(), {-0.65f, 2.15f, 4.1f}, 1e-5f));
  }
  // Guards against a bus that stands still, for which the checks above would prove little. About
  // 8.5 m/s for a third of a second is some 2.8 m.
  EXPECT_GT(length(f.busObject->transform().position() - bl::Vec3{3, 0, 5}), 2.0f);
}

TEST(CarCamPlacements, ATrailingRigFacesTheNoseWhenSlowAndTheTravelWhenFast) {
  struct Case {
    const char* name;
    bl::Vec3 velocity;  // m/s
    bl::Vec3 facing;
    float threshold = 1;  // m/s
    float busYaw = 0;     // degrees
  };
  // The last row has speed 0 against a threshold of 0. A zero velocity has no direction, so the
  // rig must still face the nose, which a yaw of 90 degrees points along +x.
  const Case cases[] = {
      {"slow sideways drift", {0.5f, 0, 0}, {0, 0, 1}},
      {"fast sideways travel", {5, 0, 0}, {1, 0, 0}},
      {"slow reversing", {0, 0, -0.5f}, {0, 0, 1}},
      {"fast reversing swings round", {0, 0, -10}, {0, 0, -1}},
      {"standing", {}, {0, 0, 1}},
      {"standing with no threshold", {}, {1, 0, 0}, 0, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CameraFixture f;
    f.bus({}, c.busYaw);
    CameraPosition p = trailing({0, 4, -12});
    p.rotationThreshold = c.threshold;
    p.cameraRotationSpeed = 5;
    // The rig starts 45 degrees off, so that it has to turn in every row, even for a standing bus.
    f.rig({p}, nullptr, bl::fromEuler(0, 45, 0));
    f.drive(c.velocity);
    f.frames(1);
    // One frame turns by the set share of the way.
    const float firstAngle = bl::angle(f.rigObject->transform().forward(), c.facing);
    const float startAngle = bl::angle(bl::fromEuler(0, 45, 0) * bl::Vec3::forward(), c.facing);
    // With a rotation speed of 5 and frames of 1/60 s, one frame covers 5/60 of the angle: 45
    // degrees becomes 41.25, and the 135 of fast reversing becomes 123.75.
    EXPECT_NEAR(firstAngle, startAngle * (1 - 5 * static_cast<float>(kFrame)), 0.05f);
    f.frames(300);
    EXPECT_TRUE(near(f.rigObject->transform().forward(), c.facing, 1e-2f))
        << f.rigObject->transform().forward();
    EXPECT_TRUE(near(f.rigObject->transform().position(), f.busObject->transform().position(), 1e-5f));
    EXPECT_TRUE(near(f.camera->transform().localPosition(), {0, 4, -12}, 1e-6f));
  }
}

TEST(CarCamShake, TheShakeGrowsWithSpeedUpToTheMaxSpeed) {
  struct Case {
    float speed;  // m/s
    float share;  // of the full amplitude
    bool isStatic;
  };
  // The share is the speed over 30 m/s, capped at 1: 15 gives one half, and 45 gives no more than
  // 30 does.
  const Case cases[] = {{0, 0, false},  {15, 0.5f, false}, {30, 1, false},
                        {45, 1, false}, {0, 0, true},      {30, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " m/s" << (c.isStatic ? ", static" : ""));
    CameraFixture f;
    f.road(kRough, 0, 0, 2000);
    f.bus();
    CameraPosition p = trailing({1, 3, -9});
    p.isStatic = c.isStatic;
    p.canShake = true;
    p.amplitude = 2;
    f.rig({p});
    f.drive({0, 0, c.speed});
    f.frames(40);
    const float t = f.engine.time().time();
    // The expected offset comes from the same noise function at the engine's current time, so this
    // test checks the scaling and not the noise. It relies on the rig having sampled that same
    // time in the last frame.
    const bl::Vec2 full = NoiseGen::Shake2D(p.amplitude, p.frequency, p.octaves, p.persistance, p.lacunarity,
                                            p.burstFrequency, p.burstContrast, t);
    // Near a zero of the noise every share would give almost the same position, and a wrong scale
    // would pass.
    ASSERT_GT(length(full), 0.01f) << "pick a moment with a visible shake";
    const bl::Vec3 local = f.camera->transform().localPosition();
    EXPECT_NEAR(local.x, 1 + c.share * full.x, 1e-4f);
    EXPECT_NEAR(local.y, 3 + c.share * full.y, 1e-4f);
    EXPECT_EQ(local.z, -9);
  }
}

TEST(CarCamShake, TheGroundRayDecidesAndKeepsTheLastStateOverAGap) {
  struct Case {
    const char* name;
    bl::Vec3 first, second;  // bus positions
    bool canShake;
    bool shaking;  // after the second position
  };
  // Rough road around x = 0, plain road around x = 200, nothing at x = 100.
  const bl::Vec3 rough{0, 0, 0}, plain{200, 0, 0}, gap{100, 0, 0};
  // The two gap rows end at the same empty spot but expect different answers, which only a
  // remembered ground state can give.
  const Case cases[] = {
      {"rough road", rough, rough, true, true},
      {"from rough to plain", rough, plain, true, false},
      {"from plain to rough", plain, rough, true, true},
      {"over a gap after rough", rough, gap, true, true},
      {"over a gap after plain", plain, gap, true, false},
      {"a placement that cannot shake", rough, rough, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CameraFixture f;
    f.road(kRough, 0, 0);
    f.road("Untagged", 200, 0);
    f.bus(c.first);
    CameraPosition p = trailing();
    p.canShake = c.canShake;
    CarCam* cam = f.rig({p});
    // These frames give the rig a ground state to remember before the bus is moved.
    f.frames(3);
    // The bus is placed, not driven, so the ray meets no ground on the way between the two
    // positions.
    f.busObject->transform().setPosition(c.second);
    f.frames(3);
    EXPECT_EQ(cam->shaking(), c.shaking);
  }
}

TEST(CarCamShake, TriggerVolumesOnTheRoadAreNotGround) {
  CameraFixture f;
  f.road(kRough, 0, 0);
  bl::Object* zone = f.engine.createObject("CheckPoint", nullptr, false);
  zone->transform().setPosition({0, 0.2f, 0});
  auto* box = zone->addComponent<bl::BoxCollider>();
  // Centred at 0.2 m, the box fills heights 0.1 to 0.3 above the origin, across the ray's way down
  // to the road. It carries no rough tag, so a ray that stopped at it would end the shake.
  box->setSize({20, 0.2f, 20});
  box->setTrigger(true);
  zone->setActive(true);
  f.bus();
  CameraPosition p = trailing();
  p.canShake = true;
  CarCam* cam = f.rig({p});
  f.frames(3);
  EXPECT_TRUE(cam->shaking());
}

TEST(CarCamSetUp, BadSetUpsAreReportedOnceAndTheRigKeepsRunning) {
  struct Case {
    const char* name;
    std::vector<CameraPosition> placements;
    int camIndex;
    bool withBus, withCamera;
    const char* error;
    float maxSpeed = 30;  // m/s
  };
  CameraPosition noOctaves = trailing({0, 4, -12});
  noOctaves.canShake = true;
  noOctaves.octaves = 0;
  const Case cases[] = {
      {"no placements", {}, 0, true, true, "has no cameraPositions"},
      {"index outside the list", threeTrailing(), 5, true, true, "camIndex 5 outside its 3 placements"},
      {"negative index", threeTrailing(), -1, true, true, "camIndex -1 outside"},
      {"octaves below 1",
       {noOctaves},
       0,
       true,
       true,
       "has cameraPositions[0] with octaves 0 (at least 1 needed)"},
      {"no bus", threeTrailing(), 0, false, true, "no object tagged \"Car\""},
      {"no main camera", threeTrailing(), 0, true, false, "no enabled camera tagged \"MainCamera\""},
      {"no shake speed", threeTrailing(), 0, true, true, "needs cameraShakeMaxSpeed above 0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CameraFixture f;
    f.road(kRough, 0, 0, 2000);
    if (c.withBus) f.bus();
    CarCam* cam = f.rig(c.placements);
    // The faulty values go in after the rig is built but before its first frame, so the rig meets
    // them when it starts running.
    cam->camIndex = c.camIndex;
    cam->cameraShakeMaxSpeed = c.maxSpeed;
    // All placements may shake, so that the rows about octaves and shake speed reach the shake
    // code on the rough road.
    for (CameraPosition& p : cam->cameraPositions) p.canShake = true;
    // Only the tag is removed; the camera object stays, so its position can still be checked
    // below.
    if (!c.withCamera) f.camera->setTag("Untagged");
    if (c.withBus) f.drive({0, 0, 30});
    f.frames(5);
    // Switching by call and by key after the error must neither repeat the report nor upset the
    // rig.
    cam->ChangeCamera();
    f.tap("c");
    f.frames(5);
    EXPECT_EQ(f.errorsContaining(c.error), 1) << "CarCam on 'CameraRig'";
    // The total must equal the rig's own reports, so an error from any other source fails the row
    // as well.
    EXPECT_EQ(f.errorsContaining("CarCam on 'CameraRig'"), f.errors());
    const bl::Vec3 local = f.camera->transform().localPosition();
    // A maximum shake speed of 0 would make a plain division by it infinite, and that would end up
    // in the camera's position.
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
    // An index of 5 or -1 must have been brought back into the list by now. An empty list has no
    // valid index, so it is left out.
    if (!c.placements.empty()) {
      EXPECT_GE(cam->camIndex, 0);
      EXPECT_LT(cam->camIndex, static_cast<int>(c.placements.size()));
    }
  }
}

TEST(CarCamSetUp, APlacementWithoutOctavesDoesNotShake) {
  CameraFixture f;
  f.road(kRough, 0, 0, 2000);
  f.bus();
  CameraPosition p = trailing({0, 4, -12});
  p.canShake = true;
  p.octaves = 0;
  CarCam* cam = f.rig({p});
  f.drive({0, 0, 30});
  f.frames(30);
  // The shaking state comes from the ground and canShake and says nothing of octaves. It stays
  // true here while the noise adds a zero offset, so the position matches exactly.
  EXPECT_TRUE(cam->shaking());
  EXPECT_EQ(f.camera->transform().localPosition(), (bl::Vec3{0, 4, -12}));
}

}  // namespace
}  // namespace busline::test
