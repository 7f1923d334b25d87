// The scene props on small fixtures: each behaviour's main path and the
// edges that would break a scene (zero distances, zero frame times, objects
// away from the origin).
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture/capture_fixture.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/lens_flare.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "props/animation_script.h"
#include "props/hud_fps.h"
#include "props/lens_flare_fixed_distance.h"
#include "props/mesh_combine_script.h"
#include "props/movement.h"
#include "props/police_lights.h"
#include "props/rotate_script.h"
#include "props/waterfall_script.h"

namespace busline {
namespace {

using test::CaptureFixture;

// Holds the key down for exactly one frame. The release comes after that frame, so it takes
// another runFrame for the game to go through a frame with the key up.
void propsTap(CaptureFixture& f, const char* key) {
  auto* input = f.engine.system<bl::Input>();
  input->pressKey(key);
  f.engine.runFrame(test::kLevelFrame);
  input->releaseKey(key);
}

// The half second before the message must leave the angle at 0. After it, 90 degrees a second for
// one second gives 90, with room for the frame steps.
TEST(RotateScript, TurnsOnlyWhileSwitchedOn) {
  CaptureFixture f;
  auto* table = f.engine.createObject("Turntable")->addComponent<RotateScript>();
  table->speed = 90;
  f.run(0.5);
  EXPECT_NEAR(table->transform().eulerAngles().y, 0, 1e-3);
  table->object().sendMessage("RotateCar", true);
  f.run(1.0);
  EXPECT_NEAR(table->transform().eulerAngles().y, 90, 2);
}

// Both offsets start at 0.3. The scrolling one keeps its start and reaches 0.3 + 2 * 0.5 = 1.3,
// while the other is set to 0 and not merely left alone.
TEST(WaterfallScript, ScrollsAlongOneAxisAndZeroesTheOther) {
  for (const bool vertical : {true, false}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    CaptureFixture f;
    auto material = std::make_shared<bl::Material>();
    material->setTextureOffset("_MainTex", {0.3f, 0.3f});
    auto* fall = f.engine.createObject("Waterfall")->addComponent<WaterfallScript>();
    fall->_material = material;
    fall->speed = 2;
    fall->yAxis = vertical;
    f.run(0.5);
    const bl::Vec2 offset = material->textureOffset("_MainTex");
    EXPECT_FLOAT_EQ(vertical ? offset.x : offset.y, 0);
    EXPECT_NEAR(vertical ? offset.y : offset.x, 0.3f + 2 * 0.5f, 0.05f);
  }
}

// At 0.4 seconds the delay of 0.5 is still running, so nothing has moved. At 1.2 seconds both the
// delay and the 0.5 second move are over, and the sign rests at its destination.
TEST(AnimationScript, MovesOnceAfterItsDelay) {
  CaptureFixture f;
  bl::Object* thing = f.engine.createObject("Sign");
  auto* move = thing->addComponent<AnimationScript>();
  move->destinationPos = {0, 5, 0};
  move->time = 0.5f;
  move->delay = 0.5f;
  f.run(0.4);
  EXPECT_FLOAT_EQ(thing->transform().localPosition().y, 0);
  f.run(0.8);
  EXPECT_NEAR(thing->transform().localPosition().y, 5, 1e-3);
}

// The group stands at x = 100 and the bench 10 further along z. Vertices combined in world space
// would be shifted by the group's transform a second time and appear near x = 200.
TEST(MeshCombineScript, AnObjectAwayFromTheOriginIsPlacedOnce) {
  CaptureFixture f;
  bl::Object* group = f.engine.createObject("Scenery");
  group->transform().setPosition({100, 0, 0});
  group->addComponent<bl::MeshRenderer>()->setMesh(bl::makeBoxMesh());
  bl::Object* part = f.engine.createObject("Bench", &group->transform());
  part->transform().setLocalPosition({0, 0, 10});
  part->addComponent<bl::MeshRenderer>()->setMesh(bl::makeBoxMesh());
  // Added last, so that both boxes are in place before the script first runs.
  group->addComponent<MeshCombineScript>();
  f.run(0.05);
  const auto& mesh = group->getComponent<bl::MeshRenderer>()->mesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertexCount(), 2 * bl::makeBoxMesh()->vertexCount());
  // In the object's own space: the group's box at 0, the bench's at z = 10; nothing near x = 100.
  EXPECT_NEAR(mesh->bounds().min().z, -0.5f, 1e-4);
  // The bench's centre at z = 10 plus half of its unit box gives 10.5.
  EXPECT_NEAR(mesh->bounds().max().z, 10.5f, 1e-4);
  EXPECT_NEAR(mesh->bounds().max().x, 0.5f, 1e-4);
  // The bench is now part of the group's mesh; left on, it would be drawn twice.
  EXPECT_FALSE(part->activeSelf());
}

// Reads the lights once per frame as letters, R for red, B for blue and a dot for dark, and
// compares the string with the expected round of twelve.
TEST(PoliceLights, RunTheTwelveStepPatternAndGoDarkWhenSwitchedOff) {
  CaptureFixture f;
  bl::Object* red = f.engine.createObject("Red", nullptr, false);
  bl::Object* blue = f.engine.createObject("Blue", nullptr, false);
  auto* bar = f.engine.createObject("LightBar")->addComponent<PoliceLights>();
  bar->RedLights = {red};
  bar->BlueLights = {blue};
  bar->time = 1 / test::kLevelFrame;  // one step a frame, to read the pattern frame by frame
  f.run(0.1);
  EXPECT_EQ(bar->lightsMode, LightsMode::Inactive);
  propsTap(f, "h");
  ASSERT_EQ(bar->lightsMode, LightsMode::Active);
  std::string seen;
  // Two full rounds are sampled because the first sample may fall anywhere in the pattern.
  for (int step = 0; step < PoliceLights::kPatternSteps * 2; ++step) {
    seen += red->activeSelf() ? 'R' : blue->activeSelf() ? 'B' : '.';
    f.engine.runFrame(test::kLevelFrame);
  }
  const std::string round = "R.R.B.B.....";
  // Joining the 24 letters to themselves makes the match independent of the starting step: a
  // sample that begins mid-round still contains two whole rounds in a row somewhere in the 48.
  EXPECT_NE((seen + seen).find(round + round), std::string::npos) << seen;
  propsTap(f, "h");
  f.engine.runFrame(test::kLevelFrame);
  EXPECT_EQ(bar->lightsMode, LightsMode::Inactive);
  EXPECT_FALSE(red->activeSelf());
  EXPECT_FALSE(blue->activeSelf());
}

// With the camera at the origin and a starting brightness of 2, the result is 2 / sqrt(distance):
// 2 at 1, 1 at 4 and 0.5 at 16.
TEST(LensFlareFixedDistance, BrightnessFallsWithTheSquareRootOfTheDistance) {
  struct Case {
    float distance;
    float brightness;
  };
  for (const Case c : {Case{1, 2}, Case{4, 1}, Case{16, 0.5f}}) {
    SCOPED_TRACE(c.distance);
    CaptureFixture f;
    bl::Object* camera = f.engine.createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->addComponent<bl::Camera>();
    bl::Object* lamp = f.engine.createObject("Lamp");
    lamp->transform().setPosition({0, 0, c.distance});
    auto* flare = lamp->addComponent<bl::LensFlare>();
    flare->brightness = 2;
    lamp->addComponent<LensFlareFixedDistance>();
    f.run(0.05);
    EXPECT_NEAR(flare->brightness, c.brightness, 1e-4);
  }
}

// Both objects sit at the origin, so the distance is 0 and dividing by its root would give
// infinity. The distance is held at kNearestDistance instead, which sets the brightest possible
// result.
TEST(LensFlareFixedDistance, ACameraOnTheFlareGivesAFiniteBrightness) {
  CaptureFixture f;
  bl::Object* camera = f.engine.createObject("Main Camera");
  camera->setTag("MainCamera");
  camera->addComponent<bl::Camera>();
  auto* flare = f.engine.createObject("Lamp")->addComponent<bl::LensFlare>();
  flare->brightness = 1;
  flare->object().addComponent<LensFlareFixedDistance>();
  f.run(0.05);
  EXPECT_TRUE(std::isfinite(flare->brightness));
  EXPECT_NEAR(flare->brightness, 1 / std::sqrt(LensFlareFixedDistance::kNearestDistance), 1e-2);
}

TEST(LensFlareFixedDistance, WithoutAFlareItWarnsAndRemovesItself) {
  CaptureFixture f;
  bl::Object* lamp = f.engine.createObject("Lamp");
  lamp->addComponent<LensFlareFixedDistance>();
  f.run(0.05);
  // Only the component goes away. The lamp object stays, which is why it can still be asked here.
  EXPECT_EQ(lamp->getComponent<LensFlareFixedDistance>(), nullptr);
  bool warned = false;
  for (const auto& e : f.engine.log().entries()) warned |= e.text == "No LensFlare on Lamp, destroying.";
  EXPECT_TRUE(warned);
}

// The label is one divided by the frame time, so 0.25 seconds reads 4. Zero and negative times
// have no meaningful rate and show a dash.
TEST(HUDFPS, LabelsWholeFramesAndSurvivesAZeroFrameTime) {
  struct Case {
    float seconds;
    const char* label;
  };
  for (const Case c : {Case{0.25f, "FPS: 4"}, Case{0.5f, "FPS: 2"}, Case{0, "FPS: -"}, Case{-1, "FPS: -"}}) {
    EXPECT_EQ(fpsLabel(c.seconds), c.label) << c.seconds;
  }
  CaptureFixture f;
  auto* text = f.engine.createObject("Fps")->addComponent<bl::Text>();
  text->object().addComponent<HUDFPS>();
  f.engine.runFrame(0.25);
  f.engine.runFrame(0.25);
  EXPECT_EQ(text->text(), "FPS: 4");
}

TEST(Movement, TheScreenshotKeyNumbersFilesInTheCapturesFolder) {
  CaptureFixture f;
  f.engine.createObject("DevCamera")->addComponent<Movement>();
  f.run(0.05);
  propsTap(f, "p");
  // propsTap releases the key after its own frame, so this frame passes with the key up and the
  // next tap counts as a new press.
  f.engine.runFrame(test::kLevelFrame);
  propsTap(f, "p");
  f.engine.runFrame(test::kLevelFrame);
  EXPECT_EQ(test::captureFileNames(f.folders().captures),
            (std::vector<std::string>{"Screenshot1.png", "Screenshot2.png"}));
  // The saved number is the next one to use, so two shots leave 3. The default of 1 would show up
  // here if nothing had been saved.
  EXPECT_EQ(bl::savedProgress(f.engine)->getInt(kScreenshotNumberKey, 1), 3);
}

}  // namespace
}  // namespace busline
