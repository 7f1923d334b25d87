// Placements read from data, and the camera rig template driven on a rough road.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "camera_fixture.h"
#include "platform/core/load_context.h"

namespace busline::test {
namespace {

// Tests a camera placement at both ends: read from JSON, then used by the rig prefab behind a
// moving bus. The reading tests call FieldTraits directly with a LoadContext that collects errors,
// and run no frames. The driving tests lay a tagged road and place the bus before they instantiate
// the prefab, then set a velocity and let frames pass before sampling the camera. The helper
// screenWander repeats that sequence and turns the shake into pixels, so that two kinds of ground
// can be compared.
TEST(CameraPositionData, ReadsNamedValuesAndKeepsDefaultsForTheRest) {
  CameraFixture f;
  bl::LoadContext ctx(f.engine, "rig.json");
  CameraPosition p;
  const bl::Json j =
      bl::Json::parse(R"({"isStatic": true, "yOffset": 2.5, "cameraRotationOffset": [10, 20, 30],
                                         "octaves": 3, "burstContrast": 4})");
  ASSERT_TRUE(bl::FieldTraits<CameraPosition>::read(j, p, ctx));
  EXPECT_TRUE(ctx.errors().empty());
  EXPECT_TRUE(p.isStatic);
  EXPECT_EQ(p.yOffset, 2.5f);
  EXPECT_EQ(p.cameraRotationOffset, (bl::Vec3{10, 20, 30}));
  EXPECT_EQ(p.octaves, 3);
  EXPECT_EQ(p.burstContrast, 4);
  EXPECT_EQ(p.frequency, 0.98f);
  EXPECT_EQ(p.lacunarity, 20);
  EXPECT_FALSE(p.canShake);

  // The round trip compares written JSON with written JSON, so a field that write emits but read
  // loses or alters shows up here.
  CameraPosition back;
  ASSERT_TRUE(bl::FieldTraits<CameraPosition>::read(bl::FieldTraits<CameraPosition>::write(p), back, ctx));
  EXPECT_EQ(bl::FieldTraits<CameraPosition>::write(back), bl::FieldTraits<CameraPosition>::write(p));
}

TEST(CameraPositionData, BadValuesAreErrorsNamingTheKeyAndPlace) {
  struct Case {
    const char* json;
    const char* pointer;
    const char* message;
  };
  // In the second row a valid amplitude of 3 sits beside the bad octaves. The placement starts
  // with amplitude 7, so a reader that stored the good key before rejecting the other would leave
  // 3 behind.
  const Case cases[] = {
      {R"({"octaves": 0})", "/cameraPositions/1/octaves", "octaves of at least 1, got 0"},
      {R"({"octaves": -2, "amplitude": 3})", "/cameraPositions/1/octaves", "octaves of at least 1, got -2"},
      {R"({"octaves": 1.5})", "/cameraPositions/1/octaves", "expected a whole number"},
      {R"({"octave": 2})", "/cameraPositions/1/octave", "unknown key 'octave' of a camera position"},
      {R"({"amplitude": "big"})", "/cameraPositions/1/amplitude", "expected a number"},
      {R"({"canShake": 1})", "/cameraPositions/1/canShake", "expected true or false"},
      {R"({"cameraRotationOffset": [1, 2]})", "/cameraPositions/1/cameraRotationOffset", "list of 3 numbers"},
      {R"([0, 4, -12])", "/cameraPositions/1", "expected a camera position"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    CameraFixture f;
    bl::LoadContext ctx(f.engine, "rig.json");
    // The pointer is set as if a list reader had already gone down to entry 1. A bad key must be
    // added to this path in the error, and the path must be back at the entry afterwards, or the
    // errors of later entries would name the wrong place.
    ctx.setPointer("/cameraPositions/1");
    CameraPosition p;
    p.amplitude = 7;
    EXPECT_FALSE(bl::FieldTraits<CameraPosition>::read(bl::Json::parse(c.json), p, ctx));
    // This one is fatal because the next line indexes the first error.
    ASSERT_EQ(ctx.errors().size(), 1u);
    const std::string text = ctx.errors()[0].describe();
    EXPECT_NE(text.find(std::string("rig.json: ") + c.pointer + ": "), std::string::npos) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    EXPECT_EQ(p.amplitude, 7) << "a bad placement is not half read";
    EXPECT_EQ(ctx.pointer(), "/cameraPositions/1");
  }
}

TEST(CameraRigTemplate, ChaseHighAndDriverSeatViewsThatShakeOnTheRoughRoad) {
  CameraFixture f;
  f.road(kRough, 0, 0, 2000);
  f.bus();
  bl::Object* rig = f.engine.instantiate("Prefabs/CameraRig");
  ASSERT_NE(rig, nullptr);
  auto* cam = rig->getComponent<CarCam>();
  ASSERT_NE(cam, nullptr);
  ASSERT_GE(cam->cameraPositions.size(), 3u);
  EXPECT_EQ(cam->cameraShakeTag, kRough);
  bl::Object* camera = &bl::Camera::main(f.engine)->object();
  ASSERT_TRUE(camera->transform().isChildOf(rig->transform()));

  f.drive({0, 0, 30});
  f.frames(2);
  int staticViews = 0;
  // The loop counts placements, but the one under test comes from camIndex, which the tap at the
  // end of each pass moves on. After as many taps as there are placements the ring is closed, so a
  // rig that starts at 0 ends at 0.
  for (size_t i = 0; i < cam->cameraPositions.size(); ++i) {
    const CameraPosition& p = cam->cameraPositions[static_cast<size_t>(cam->camIndex)];
    SCOPED_TRACE(cam->camIndex);
    f.frames(20);
    const bl::Vec3 local = camera->transform().localPosition();
    EXPECT_TRUE(cam->shaking());
    // The shake moves the camera across the view only: x and y must differ from the placement,
    // while z must match it exactly.
    EXPECT_NE(bl::Vec2(local.x, local.y), bl::Vec2(p.xOffset, p.yOffset)) << "shakes at speed";
    EXPECT_EQ(local.z, p.zOffset);
    if (p.isStatic) {
      ++staticViews;
      EXPECT_TRUE(
          bl::approximately(camera->transform().rotation(), f.busObject->transform().rotation(), 1e-5f));
    } else {
      EXPECT_GT(p.yOffset, 2.0f);
      EXPECT_LT(p.zOffset, 0.0f) << "trails behind the bus";
    }
    f.tap("c");
  }
  EXPECT_EQ(cam->camIndex, 0);
  EXPECT_EQ(staticViews, 1);
  EXPECT_EQ(f.errors(), 0);
}

// How far (in pixels of a 1280 x 720 screen) the bus's middle wanders on screen
// over two seconds of driving at 30 km/h in the rig's chase view.
float screenWander(const char* groundTag) {
  CameraFixture f;
  f.road(groundTag, 0, 0, 2000);
  f.bus();
  bl::Object* rig = f.engine.instantiate("Prefabs/CameraRig");
  EXPECT_NE(rig, nullptr);
  // The fatal gtest assertions need a void function, so a missing prefab is reported by the EXPECT
  // and ends in this early return. The 0 it gives also fails the lower bound of the cobble check.
  if (!rig) return 0;
  f.drive({0, 0, 30 / 3.6f});
  // Half a second passes unmeasured, so that the rig's settling is not counted as wander.
  f.frames(30);
  const bl::Camera* camera = bl::Camera::main(f.engine);
  // Both extremes start far outside the screen, so the first sample replaces both.
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < 120; ++i) {
    f.frames(1);
    const bl::Vec3 p = camera->worldToScreenPoint(f.busObject->transform().position() + bl::Vec3{0, 1.5f, 0});
    // Only the vertical screen position is measured; a sideways sway of the bus would not show in
    // the result.
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  }
  return high - low;
}

TEST(CameraRigTemplate, CobblesShakeTheViewVisiblyAndSmoothRoadsNotAtAll) {
  EXPECT_GT(screenWander(kRough), 8) << "pixels: a shake a player notices at town speed";
  EXPECT_LT(screenWander(kRough), 120) << "pixels: not so wild that the bus leaves the view";
  // The plain road is the control: with no shake, the movement of bus and rig alone must keep the
  // bus within a hundredth of a pixel, so the wander on cobbles comes from the shake.
  EXPECT_LT(screenWander("Untagged"), 0.01f);
}

}  // namespace
}  // namespace busline::test
