// The render world without drawing (headless runs): cameras, grabs, lines.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/data_loader.h"
#include "platform/render/image_file.h"
#include "platform/render/particle_system.h"
#include "render_test_support.h"

namespace bl::test {
namespace {

// Tests the render world with no graphics context in the settings, so the engine has no
// RenderSystem but the world still answers for cameras, screen grabs, debug lines, sky and
// environment. The constructor registers the module and looks up the world before a test adds
// components, which then show up in the world's state. The engine member is declared before the
// scene builder, which takes a reference to it. Expected screen values follow from the 320 by 200
// size set here.
class HeadlessWorld : public ::testing::Test {
 protected:
  HeadlessWorld() {
    RenderSettings settings;
    settings.screenSize = {320, 200};
    registerRenderModule(engine, settings);
    world = RenderWorld::find(engine);
  }
  Engine engine;
  RenderWorld* world = nullptr;
  SceneBuilder scene{engine};
};

TEST_F(HeadlessWorld, MeshesNothingDrawsKeepOnlyTheirShape) {
  auto still = makeBoxMesh({2, 1, 3});
  auto changing = makeBoxMesh();
  // Set before a renderer receives the mesh. No frame runs in this test, so the other mesh loses
  // its extra vertex data without one.
  changing->dynamic = true;
  // Copied beforehand to show that trimming leaves the bounds unchanged.
  const Bounds stillBounds = still->bounds();
  MeshRenderer& r = scene.mesh("Still", still, {1, 0, 0}, nullptr);
  scene.mesh("Changing", changing, {}, nullptr);
  // Six faces of four corners and two triangles each give 24 vertices and 12 triangles.
  EXPECT_EQ(still->vertexCount(), 24);
  EXPECT_EQ(still->triangleCount(), 12);
  EXPECT_EQ(still->bounds(), stillBounds);
  // The renderer's bounds follow the object's position, unlike the mesh's own bounds.
  EXPECT_EQ(r.bounds().center, (Vec3{1, 0, 0}));
  EXPECT_TRUE(still->normals().empty());
  EXPECT_TRUE(still->colors().empty());
  EXPECT_TRUE(still->uv().empty());
  EXPECT_FALSE(changing->normals().empty()) << "a mesh rebuilt as it goes keeps everything";
}

TEST_F(HeadlessWorld, HasNoRendererAndGrabsBlackPicturesOfTheAskedSize) {
  EXPECT_EQ(engine.system<RenderSystem>(), nullptr);
  EXPECT_FALSE(world->rendering());
  auto grab = world->readScreen({0, 0, 40, 30});
  ASSERT_TRUE(grab);
  EXPECT_EQ(grab->size(), (PixelSize{40, 30}));
  // Opaque black: alpha is 255, not 0.
  EXPECT_EQ(grab->getPixel(20, 15), (Color32{0, 0, 0, 255}));

  const std::string path = scratchPath("shot.png").string();
  // Clears any leftover file, so a successful load proves that this run wrote it.
  std::filesystem::remove(path);
  world->captureScreenshot(path);
  engine.runFrame(1.0 / 60);
  std::string error;
  auto written = loadImageFile(path, error);
  ASSERT_TRUE(written) << error;
  // The screenshot covers the whole screen, whatever size was grabbed above.
  EXPECT_EQ(written->size(), (PixelSize{320, 200}));
  std::filesystem::remove(path);
}

TEST_F(HeadlessWorld, ScreenshotToAnUnwritablePlaceIsLogged) {
  world->captureScreenshot("/nonexistent-folder/shot.png");
  // Run a frame before checking the log, as the screenshot is not expected to be finished when the
  // request returns.
  engine.runFrame(1.0 / 60);
  ASSERT_EQ(engine.log().count(LogLevel::Error), 1);
  EXPECT_NE(engine.log().entries().back().text.find("/nonexistent-folder/shot.png"), std::string::npos);
}

TEST_F(HeadlessWorld, MainCameraIsTheFirstEnabledCameraTaggedMainCamera) {
  Camera& untagged = scene.camera({}, {0, 0, 1});
  // Created first but untagged, so creation order alone would pick the wrong camera.
  untagged.object().setTag("Untagged");
  Camera& first = scene.camera({}, {0, 0, 1});
  Camera& second = scene.camera({}, {0, 0, 1});
  EXPECT_EQ(Camera::main(engine), &first);
  first.setEnabled(false);
  EXPECT_EQ(Camera::main(engine), &second);
  // Deactivating the object rules its camera out just as disabling the component does.
  second.object().setActive(false);
  EXPECT_EQ(Camera::main(engine), nullptr);
  first.setEnabled(true);
  EXPECT_EQ(Camera::main(engine), &first);
  engine.destroyImmediate(&first.object());
  // The second camera's object is still inactive, so nothing is left. The reference to the first
  // now dangles and must not be used.
  EXPECT_EQ(Camera::main(engine), nullptr);
}

TEST_F(HeadlessWorld, CameraMapsBetweenWorldAndScreen) {
  Camera& camera = scene.camera({0, 0, -10}, {0, 0, 0});
  const Vec3 centre = camera.worldToScreenPoint({0, 0, 0});
  // The middle of a 320 by 200 screen is (160, 100), and z is the distance in front of the camera:
  // 10 from z = -10 to the origin.
  EXPECT_NEAR(centre.x, 160, 1e-3);
  EXPECT_NEAR(centre.y, 100, 1e-3);
  EXPECT_NEAR(centre.z, 10, 1e-4);
  // Viewport coordinates put the centre at 0.5, so a point up and to the right exceeds it on both
  // axes.
  const Vec3 upRight = camera.worldToViewportPoint({1, 1, 0});
  EXPECT_GT(upRight.x, 0.5f);
  EXPECT_GT(upRight.y, 0.5f);
  // The third value is a depth in world units, not a pixel, and must survive the round trip with x
  // and y.
  const Vec3 back = camera.screenToWorldPoint({250, 40, 7});
  const Vec3 again = camera.worldToScreenPoint(back);
  EXPECT_NEAR(again.x, 250, 1e-2);
  EXPECT_NEAR(again.y, 40, 1e-2);
  EXPECT_NEAR(again.z, 7, 1e-4);
  const Ray ray = camera.screenPointToRay({160, 100});
  EXPECT_TRUE(approximately(ray.direction, Vec3::forward(), 1e-4f));
}

TEST_F(HeadlessWorld, DebugLinesLastTheirTime) {
  DebugLines& lines = world->debugLines();
  engine.runFrame(0.1);
  lines.line({}, {1, 0, 0});
  lines.line({}, {0, 1, 0}, Color::red(), 0.25f);
  // Even a frame of zero length drops the line without a duration, while the 0.25 s line stays.
  // That one has used 0.1 s after the next frame and 0.3 s after the last, so it goes then.
  engine.runFrame(0.0);
  EXPECT_EQ(lines.lines().size(), 1u);
  engine.runFrame(0.1);
  EXPECT_EQ(lines.lines().size(), 1u);
  engine.runFrame(0.2);
  EXPECT_TRUE(lines.lines().empty());
}

TEST_F(HeadlessWorld, EnvironmentAndSkyFallBackToDefaults) {
  ASSERT_TRUE(world->skybox());
  // With no environment component, the sky is the shared "Sky" asset.
  EXPECT_EQ(world->skybox(), engine.assets().get<Material>("Sky"));
  auto* env = engine.createObject("Environment")->addComponent<RenderEnvironment>();
  env->fog = true;
  auto mySky = std::make_shared<Material>();
  env->skybox = mySky;
  EXPECT_TRUE(world->environment().fog);
  EXPECT_EQ(world->skybox(), mySky);
  // Disabling the component is enough to bring the defaults back, with no frame needed in between.
  env->setEnabled(false);
  EXPECT_FALSE(world->environment().fog);
}

TEST_F(HeadlessWorld, ComponentsComeFromDataAndPresetsGiveWayToSetFields) {
  // Enums arrive as numbers: clearFlags 1 is SolidColor and shadows 0 is None. The "mesh:" and
  // "material:" prefixes name engine assets.
  const auto node = nlohmann::json::parse(R"({
    "name": "Bus", "layer": 2, "components": [
      {"type": "MeshRenderer", "mesh": "mesh:Cube", "material": "material:VertexColorAlpha", "castShadows": false},
      {"type": "Camera", "fieldOfView": 45, "clearFlags": 1, "backgroundColor": "#ff0000"},
      {"type": "Light", "shadows": 0},
      {"type": "LensFlare", "brightness": 0.5},
      {"type": "RenderEnvironment", "fog": true, "skybox": "material:Sky"},
      {"type": "ParticleSystem", "preset": "explosion", "startSize": [3, 3], "playOnAwake": false}
    ]})");
  LoadContext ctx(engine, "bus.json");
  bool wantActive = true;
  Object* bus = data::buildNode(node, nullptr, ctx, "", true, &wantActive);
  ASSERT_TRUE(bus);
  // Each load error becomes its own test failure, without ending the test.
  for (const LoadError& e : ctx.errors()) ADD_FAILURE() << e.describe();
  // Activated only after loading, when the fields from the data are already set.
  bus->setActive(true);

  auto* renderer = bus->getComponent<MeshRenderer>();
  EXPECT_EQ(renderer->mesh(), engine.assets().get<Mesh>("Cube"));
  EXPECT_TRUE(renderer->sharedMaterial()->vertexColors);
  EXPECT_FALSE(renderer->castShadows);
  EXPECT_EQ(bus->getComponent<Camera>()->clearFlags, CameraClear::SolidColor);
  EXPECT_EQ(bus->getComponent<Light>()->shadows, LightShadows::None);
  EXPECT_EQ(world->renderers().size(), 1u);
  EXPECT_EQ(world->sun(), bus->getComponent<Light>());
  EXPECT_TRUE(world->environment().fog);

  auto* smoke = bus->getComponent<ParticleSystem>();
  EXPECT_EQ(smoke->startSize, (Vec2{3, 3}));  // set in the data
  EXPECT_FALSE(smoke->looping);               // left at its default: the preset's
  EXPECT_EQ(smoke->bursts.size(), 1u);
  EXPECT_FALSE(smoke->isPlaying());
  // The data names no material, so the preset supplies this shared asset.
  EXPECT_EQ(smoke->material, engine.assets().get<Material>("ParticleAlpha"));

  bus->setActive(false);
  // The world lists active components only, so switching the object off removes its renderer and
  // its sun at once.
  EXPECT_TRUE(world->renderers().empty());
  EXPECT_EQ(world->sun(), nullptr);
}

}  // namespace
}  // namespace bl::test
