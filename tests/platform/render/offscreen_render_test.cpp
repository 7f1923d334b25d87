// Small scenes drawn offscreen, checked at sample pixels.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <stb/stb_image.h>

#include "platform/render/image_file.h"
#include "platform/render/lens_flare.h"
#include "platform/render/particle_system.h"
#include "render_test_support.h"

namespace bl::test {
namespace {

using RenderScene = OffscreenRenderTest;

// Sky whose two colours are both mostly blue, with 0.9 against at most 0.3 in the other channels,
// so samples can be checked without knowing how high in the sky they fall. _Cloudiness and
// _SunSize are set to zero so that the result rests on these colours.
std::shared_ptr<Material> blueSky() {
  auto sky = std::make_shared<Material>();
  sky->shading = Shading::Sky;
  sky->setColor("_SkyTint", {0.1f, 0.2f, 0.9f, 1});
  sky->setColor("_HorizonColor", {0.2f, 0.3f, 0.9f, 1});
  sky->setFloat("_Cloudiness", 0);
  sky->setFloat("_SunSize", 0);
  return sky;
}

TEST_F(RenderScene, RedBoxStandsAgainstBlueSky) {
  Camera& camera = scene_->camera({0, 1, -5}, {0, 1, 0}, CameraClear::Skybox);
  scene_->sun({30, 20, 0});
  engine_->createObject("Environment")->addComponent<RenderEnvironment>()->skybox = blueSky();
  scene_->box({0, 1, 0}, {1.5f, 1.5f, 1.5f}, SceneBuilder::material(Color::red()));
  renderFrame();

  // The box is 1.5 deep around z = 0, so its face towards the camera lies at z = -0.75. The sun
  // shades it, which is why the channels are checked against limits and not exact values.
  const Color32 box = pixelAt(camera, {0, 1, -0.75f});
  EXPECT_GT(box.r, 120);
  EXPECT_LT(box.g, 40);
  EXPECT_LT(box.b, 40);
  for (Color32 sky : {pixel(4, kScreen.height - 4), pixel(kScreen.width - 4, kScreen.height - 4)}) {
    EXPECT_GT(sky.b, 150);
    EXPECT_LT(sky.r, 90);
    EXPECT_LT(sky.g, 110);
  }
}

TEST_F(RenderScene, ShadowDarkensTheGroundBelowABox) {
  Camera& camera = scene_->camera({0, 8, -8}, {0, 0, 0});
  Light& sun = scene_->sun({50, 90, 0});  // from the left, falling to +x
  scene_->mesh("Ground", makePlaneMesh({20, 20}), {}, SceneBuilder::material(Color::gray()));
  const Vec3 boxCentre{0, 1.5f, 0};
  scene_->box(boxCentre, Vec3::one(), SceneBuilder::material(Color::white()));
  // Follows the sunlight from the box's centre down to y = 0. The light falls at 50 degrees
  // towards +x, so the spot is 1.5 / tan 50, about 1.26, to the right of that centre.
  const Vec3 shadowSpot = boxCentre + sun.direction() * (boxCentre.y / -sun.direction().y);
  const Vec3 litSpot{-4, 0, 3};

  // Both frames show the same scene and differ in the shadow setting alone, so a drop at the spot
  // is the shadow, and the lit point serves as the control.
  sun.shadows = LightShadows::None;
  renderFrame();
  const Color32 spotWithout = pixelAt(camera, shadowSpot), litWithout = pixelAt(camera, litSpot);
  sun.shadows = LightShadows::Soft;
  renderFrame();
  const Color32 spotWith = pixelAt(camera, shadowSpot), litWith = pixelAt(camera, litSpot);

  EXPECT_LT(brightness(spotWith) + 60, brightness(spotWithout));
  EXPECT_NEAR(brightness(litWith), brightness(litWithout), 3);
  EXPECT_GT(renderer_->stats().shadowCasters, 0);
}

TEST_F(RenderScene, TextureOffsetShiftsThePattern) {
  Camera& camera = scene_->camera({0, 0, -1}, {0, 0, 0});
  camera.orthographic = true;
  // This is half the view's height, so the view is 1 unit high and the quad below covers it
  // exactly.
  camera.orthographicSize = 0.5f;
  auto halves = Texture::create(2, 1);
  halves->setPixel(0, 0, {0, 0, 0, 255});
  halves->setPixel(1, 0, {255, 255, 255, 255});
  // Point filtering keeps the border between the two texels sharp, so the samples are pure black
  // or white.
  halves->filter = TextureFilter::Point;
  auto material = SceneBuilder::material(Color::white(), Shading::Unlit);
  material->mainTexture = halves;
  // Wide enough to fill the view.
  scene_->mesh("Picture", makeQuadMesh({kScreen.aspect(), 1}), {}, material);

  struct Case {
    float offset;
    int left, right;  // expected grey at a quarter and at three quarters of the width
  };
  // An offset of 0.5 is one of the two texels: a quarter of the way across, u = 0.25 becomes 0.75
  // and lands on the white one. 1.0 is a full turn and looks like 0, and -0.5 wraps to the same
  // picture as 0.5.
  for (const Case& c : {Case{0, 0, 255}, Case{0.5f, 255, 0}, Case{1.0f, 0, 255}, Case{-0.5f, 255, 0}}) {
    SCOPED_TRACE("offset " + std::to_string(c.offset));
    ASSERT_TRUE(material->setTextureOffset("_MainTex", {c.offset, 0}));
    renderFrame();
    EXPECT_EQ(pixel(kScreen.width / 4, kScreen.height / 2).r, c.left);
    EXPECT_EQ(pixel(kScreen.width * 3 / 4, kScreen.height / 2).r, c.right);
  }
}

TEST_F(RenderScene, AnImageFileTextureLetsGoOfItsPixelsOnceOnTheGpu) {
  Camera& camera = scene_->camera({0, 0, -1}, {0, 0, 0});
  camera.orthographic = true;
  camera.orthographicSize = 0.5f;
  auto halves = Texture::create(2, 1);
  halves->setPixel(0, 0, {0, 0, 0, 255});
  halves->setPixel(1, 0, {255, 255, 255, 255});
  const std::filesystem::path file = scratchPath("halves.png");
  std::string error;
  ASSERT_TRUE(writeImageFile(*halves, file.string(), ImageFileFormat::Png, 0, error)) << error;
  auto loaded = loadImageFile(file.string(), error);
  ASSERT_TRUE(loaded) << error;
  loaded->filter = TextureFilter::Point;
  auto material = SceneBuilder::material(Color::white(), Shading::Unlit);
  material->mainTexture = loaded;
  scene_->mesh("Picture", makeQuadMesh({kScreen.aspect(), 1}), {}, material);

  // The first frame uploads the pixels and drops them from memory; the second shows that drawing
  // goes on from the GPU's copy.
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    renderFrame();
    EXPECT_FALSE(loaded->pixelsResident());
    EXPECT_EQ(pixel(kScreen.width / 4, kScreen.height / 2).r, 0);
    EXPECT_EQ(pixel(kScreen.width * 3 / 4, kScreen.height / 2).r, 255);
  }
  // A change is drawn, and the changed pixels stay: the file no longer holds them.
  loaded->setPixel(0, 0, {255, 255, 255, 255});
  renderFrame();
  EXPECT_TRUE(loaded->pixelsResident());
  EXPECT_EQ(pixel(kScreen.width / 4, kScreen.height / 2).r, 255);
  std::filesystem::remove(file);
}

TEST_F(RenderScene, ABigMeshHandsItsColoursToTheGpuAndKeepsThemWhenItsVerticesMove) {
  Camera& camera = scene_->camera({0, 1, -5}, {0, 1, 0});
  // A wall of 256 small quads: big enough that its CPU copy is let go once drawn.
  const auto wall = [](Color color) {
    // Makes 256 quads of 4 vertices each, spanning x from -1 to 1 and y from 0 to 2 in the z = 0
    // plane. The builder is handed back unbuilt, so a caller can make a new mesh or fill an
    // existing one with buildInto.
    MeshBuilder b;
    b.setColor(color);
    constexpr int kCells = 16;
    constexpr float kCell = 2.0f / kCells;
    for (int i = 0; i < kCells; ++i) {
      for (int j = 0; j < kCells; ++j) {
        const float x = -1 + i * kCell, y = j * kCell;
        b.addQuad({x, y, 0}, {x, y + kCell, 0}, {x + kCell, y + kCell, 0}, {x + kCell, y, 0}, {0, 0, -1});
      }
    }
    return b;
  };
  auto mesh = wall(Color::red()).build();
  auto material = SceneBuilder::material(Color::white(), Shading::Unlit);
  material->vertexColors = true;
  scene_->mesh("Wall", mesh, {}, material);
  const Vec3 middle{0, 1, 0};
  const auto red = [&] {
    const Color32 c = pixelAt(camera, middle);
    return c.r > 200 && c.g < 40;  // white would mean the colours were lost
  };
  renderFrame();
  EXPECT_TRUE(red());
  EXPECT_TRUE(mesh->drawingDataReleased());
  EXPECT_TRUE(mesh->colors().empty());
  EXPECT_EQ(mesh->vertexCount(), 1024) << "the shape stays for whoever reads it";

  const std::vector<Vec3> standing = mesh->vertices();
  std::vector<Vec3> lifted = standing;
  // Going 10 up takes the wall out of view, so the middle shows the background. The count is still
  // 1024, so the colours on the GPU still fit the vertices one to one.
  for (Vec3& v : lifted) v.y += 10;
  mesh->setVertices(lifted);
  renderFrame();
  EXPECT_LT(pixelAt(camera, middle).r, 40) << "moved vertices are drawn where they went";
  mesh->setVertices(standing);
  renderFrame();
  EXPECT_TRUE(red()) << "and keep the colours the GPU holds";
  mesh->setColors(std::vector<Color>(1024, Color::blue()));
  renderFrame();
  EXPECT_GT(pixelAt(camera, middle).b, 200) << "colours set again replace the GPU's";
  EXPECT_EQ(engine_->log().count(LogLevel::Error), 0);

  // Rebuilds the same mesh object, which the renderer has already drawn; the new colours must
  // replace the blue ones it holds on the GPU.
  wall(Color::green()).buildInto(*mesh);
  renderFrame();
  const Color32 rebuilt = pixelAt(camera, middle);
  EXPECT_GT(rebuilt.g, 200);
  EXPECT_LT(rebuilt.r, 40);
  EXPECT_EQ(engine_->log().count(LogLevel::Error), 0);

  // Fewer vertices, and no colours given for them: what the GPU held cannot be kept.
  mesh->setVertices(std::vector<Vec3>(standing.begin(), standing.begin() + 512));
  // The first 768 indices are 128 quads of 6, which use just the 512 vertices that are left. The
  // mesh's indices therefore stay in range, and the lost colours are the one thing to report.
  mesh->setTriangles(std::vector<uint32_t>(mesh->triangles().begin(), mesh->triangles().begin() + 768));
  renderFrame();
  ASSERT_EQ(engine_->log().count(LogLevel::Error), 1);
  const std::string& text = engine_->log().entries().back().text;
  EXPECT_NE(text.find("'Wall'"), std::string::npos) << text;
  EXPECT_NE(text.find("vertex count changed"), std::string::npos) << text;
}

TEST_F(RenderScene, CameraDrawsIntoARenderTexture) {
  auto target = Texture::createRenderTexture(64, 64);
  Camera& mapCamera = scene_->camera({0, 10, 0}, {0, 0, 0}, CameraClear::SolidColor, Color::black());
  mapCamera.object().setTag("Untagged");
  // Looking straight down runs along the world's up axis, where aiming at a point leaves the roll
  // open, so the rotation is given outright.
  mapCamera.object().transform().setEulerAngles({90, 0, 0});
  mapCamera.targetTexture = target;
  // Lower depth draws first, so the texture is filled before the main camera samples it in the
  // same frame.
  mapCamera.depth = -1;
  // Bit 3 is the marker's layer. The screen that shows the texture is not on it, so this camera
  // does not sample the texture it is drawing into.
  mapCamera.cullingMask = 1 << 3;
  MeshRenderer& marker = scene_->box({0, 0, 0}, {20, 1, 20}, SceneBuilder::material(Color::red(), Shading::Unlit));
  marker.object().setLayer(3);

  // The main camera sees only a screen showing the render texture.
  Camera& camera = scene_->camera({0, 0, -1}, {0, 0, 0}, CameraClear::SolidColor, Color::blue());
  // Bit 0 leaves out the marker on layer 3, so red in the middle can have come through the texture
  // and in no other way.
  camera.cullingMask = 1;
  auto screenMaterial = SceneBuilder::material(Color::white(), Shading::Unlit);
  screenMaterial->mainTexture = target;
  scene_->mesh("Screen", makeQuadMesh({0.5f, 0.5f}), {}, screenMaterial);
  renderFrame();

  auto drawn = renderer_->readRenderTexture(target);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->width(), 64);
  const Color32 mapCentre = drawn->getPixel(32, 32);
  EXPECT_EQ(mapCentre.r, 255);
  EXPECT_EQ(mapCentre.b, 0);
  const Color32 middle = pixel(kScreen.width / 2, kScreen.height / 2), corner = pixel(2, 2);
  EXPECT_EQ(middle.r, 255);
  EXPECT_EQ(middle.b, 0);
  EXPECT_EQ(corner.b, 255);
  EXPECT_EQ(corner.r, 0);
  EXPECT_EQ(renderer_->stats().cameras, 2);
}

TEST_F(RenderScene, RenderTextureFirstSampledMidPassReadsBlackAndSparesThePass) {
  scene_->camera({0, 0, -5}, {0, 0, 0}, CameraClear::SolidColor, Color::blue());
  auto shown = SceneBuilder::material(Color::white(), Shading::Unlit);
  shown->mainTexture = Texture::createRenderTexture(16, 16);  // no camera draws into it
  scene_->mesh("Screen", makeQuadMesh({1, 1}), {-1.5f, 0, 0}, shown);
  auto later = SceneBuilder::material(Color::red(), Shading::Unlit);
  // The quad samples its texture in the middle of the camera's pass, and the blend mode puts this
  // box after it. If setting up the texture left another framebuffer bound, the box would not
  // reach the picture and its red sample would fail.
  later->blend = BlendMode::Alpha;  // drawn after every opaque surface
  scene_->box({1.5f, 0, 0}, Vec3::one(), later);
  renderFrame();
  Camera& camera = *Camera::main(*engine_);
  EXPECT_EQ(pixelAt(camera, {-1.5f, 0, 0}), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(pixelAt(camera, {1.5f, 0, -0.5f}), (Color32{255, 0, 0, 255}));
}

TEST_F(RenderScene, ScreenGrabsHaveTheirSizeAndSurvivePngAndJpeg) {
  scene_->camera({0, 1, -5}, {0, 1, 0}, CameraClear::SolidColor, Color{0.1f, 0.6f, 0.3f, 1});
  scene_->sun({30, 20, 0});
  scene_->box({0, 1, 0}, Vec3::one(), SceneBuilder::material(Color::red()));
  renderFrame();

  auto full = wholeScreen();
  auto part = world_->readScreen({10, 20, 50, 40});
  ASSERT_TRUE(full && part);
  EXPECT_EQ(part->format(), TextureFormat::RGB8);
  EXPECT_EQ(part->width(), 50);
  EXPECT_EQ(part->height(), 40);
  // The grab starts at (10, 20), so its (7, 9) is the screen's (17, 29).
  EXPECT_EQ(part->getPixel(7, 9), full->getPixel(17, 29));

  const std::string png = scratchPath("grab.png").string();
  std::string error;
  ASSERT_TRUE(writeImageFile(*full, png, ImageFileFormat::Png, 0, error)) << error;
  std::ifstream file(png, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  int w = 0, h = 0, channels = 0;
  // Decoded with stb directly, so that a mistake in the engine's writer cannot be hidden by a
  // matching one in its reader. The last argument asks for 3 channels, which the stride of 3 below
  // relies on.
  stbi_uc* decoded = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 3);
  ASSERT_NE(decoded, nullptr);
  ASSERT_EQ(w, kScreen.width);
  ASSERT_EQ(h, kScreen.height);
  int mismatches = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const stbi_uc* p = decoded + ((h - 1 - y) * w + x) * 3;  // files run from the top row
      const Color32 c = full->getPixel(x, y);
      mismatches += p[0] != c.r || p[1] != c.g || p[2] != c.b;
    }
  }
  stbi_image_free(decoded);
  EXPECT_EQ(mismatches, 0);

  // JPEG loses detail even at quality 100, hence a tolerance here where the PNG is compared
  // exactly.
  std::vector<uint8_t> jpeg = encodeImage(*full, ImageFileFormat::Jpeg, 100, error);
  auto back = decodeImage(jpeg.data(), jpeg.size(), error);
  ASSERT_TRUE(back) << error;
  const Color32 a = back->getPixel(80, 60), b = full->getPixel(80, 60);
  EXPECT_NEAR(a.r, b.r, 12);
  EXPECT_NEAR(a.g, b.g, 12);

  // A file written after the frame holds the whole screen.
  const std::string shot = scratchPath("shot.png").string();
  // A file from an earlier run would let the check pass without a capture.
  std::filesystem::remove(shot);
  world_->captureScreenshot(shot);
  renderFrame();
  ASSERT_TRUE(loadImageFile(shot, error)) << error;
  EXPECT_EQ(loadImageFile(shot, error)->size(), kScreen);
  std::filesystem::remove(png);
  std::filesystem::remove(shot);
}

TEST_F(RenderScene, GrabReachingOffTheScreenIsBlackThereAndWarns) {
  scene_->camera({0, 0, -5}, {0, 0, 0}, CameraClear::SolidColor, Color::white());
  renderFrame();
  // Starts 10 pixels from the right edge and is 20 wide, so columns 0 to 9 are on the screen and
  // 10 to 19 off it; the samples at 5 and 15 fall one in each half.
  auto grab = world_->readScreen({float(kScreen.width - 10), 0, 20, 5});
  ASSERT_TRUE(grab);
  EXPECT_EQ(grab->getPixel(5, 2), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(grab->getPixel(15, 2), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(engine_->log().count(LogLevel::Warning), 1);
  // A rectangle without width gives null, not an empty texture.
  EXPECT_EQ(world_->readScreen({0, 0, 0, 10}), nullptr);
}

TEST_F(RenderScene, AntiAliasingBlendsEdges) {
  auto countBetween = [&](int samples) {
    world_->quality().antiAliasing = samples;
    renderFrame();
    auto picture = wholeScreen();
    int between = 0;
    for (int y = 0; y < picture->height(); ++y) {
      for (int x = 0; x < picture->width(); ++x) {
        const uint8_t v = picture->getPixel(x, y).r;
        // Counts pixels that are neither nearly black nor nearly white; with a plain white box
        // those are the blended edge pixels.
        between += v > 10 && v < 245;
      }
    }
    return between;
  };
  scene_->camera({0, 0, -5}, {0, 0, 0});
  MeshRenderer& box = scene_->box({}, {2, 2, 2}, SceneBuilder::material(Color::white(), Shading::Unlit));
  // Tilted so that the edges cut across pixels; upright edges could line up with the grid and
  // leave nothing to blend.
  box.transform().setEulerAngles({0, 0, 17});
  EXPECT_EQ(countBetween(0), 0);
  EXPECT_GT(countBetween(4), 20);
  // The screen-space pass, with MSAA off; screen grabs see its picture.
  world_->quality().edgeSmoothing = true;
  EXPECT_GT(countBetween(0), 20);
  EXPECT_GT(countBetween(4), 20) << "MSAA on: the pass is not needed";
}

// A surface the shadow map covers only in part still takes its shadows, and one past the
// map's reach, drawn without shadow lookups, matches how it looks with shadows off.
TEST_F(RenderScene, ShadowsReachSurfacesPartlyInsideTheShadowDistance) {
  Camera& camera = scene_->camera({0, 6, -8}, {0, 0, 4});
  Light& sun = scene_->sun({50, 90, 0});
  world_->quality().shadowDistance = 15;
  // Runs from under the camera to far beyond the shadow distance, its centre outside it.
  scene_->mesh("Road", makePlaneMesh({12, 400}), {0, 0, 190}, SceneBuilder::material(Color::gray()));
  // Spans z from 100 to 140, wholly past the shadow distance of 15, while the road starts at z =
  // -10 and runs to 390.
  scene_->mesh("FarField", makePlaneMesh({40, 40}), {30, 0, 120}, SceneBuilder::material(Color::gray()));
  const Vec3 boxCentre{0, 1.5f, 2};
  scene_->box(boxCentre, Vec3::one(), SceneBuilder::material(Color::white()));
  // The spot lies about 11.7 from the camera, inside the shadow distance, although the road's
  // centre at z = 190 is far outside. Deciding on shadows by a surface's centre would lose the one
  // here.
  const Vec3 shadowSpot = boxCentre + sun.direction() * (boxCentre.y / -sun.direction().y);
  const Vec3 farSpot{30, 0, 120};

  sun.shadows = LightShadows::None;
  renderFrame();
  const Color32 spotWithout = pixelAt(camera, shadowSpot), farWithout = pixelAt(camera, farSpot);
  sun.shadows = LightShadows::Soft;
  renderFrame();
  const Color32 spotWith = pixelAt(camera, shadowSpot), farWith = pixelAt(camera, farSpot);

  EXPECT_LT(brightness(spotWith) + 60, brightness(spotWithout));
  EXPECT_NEAR(brightness(farWith), brightness(farWithout), 3);
}

TEST_F(RenderScene, SmoothShadowFilterRoundsOffTheEdge) {
  Camera& camera = scene_->camera({0, 6, -6}, {0, 0, 0});
  Light& sun = scene_->sun({50, 60, 0}, LightShadows::Soft);
  sun.shadowStrength = 1;
  // Grey, so that no shade of the ground is lit past white.
  scene_->mesh("Ground", makePlaneMesh({20, 20}), {}, SceneBuilder::material(Color::gray()));
  MeshRenderer& box = scene_->box({0, 1.5f, 0}, {2, 0.2f, 2}, SceneBuilder::material(Color::white()));
  // Turned so that the edges of its shadow run askew to the shadow map's texels and show their
  // steps.
  box.transform().setEulerAngles({0, 23, 0});
  // Some ground points lie behind the box and sample its surface; with no shadows on it, it adds
  // no shadow shades to the count.
  box.receiveShadows = false;
  world_->quality().shadowResolution = 128;  // coarse, so the steps are texels wide
  auto greysOnTheGround = [&](ShadowFilter filter) {
    world_->quality().shadowFilter = filter;
    renderFrame();
    // Steps of 0.05 give about 200 by 200 samples; the set keeps each grey once, so its size is
    // the number of different shades.
    std::set<uint8_t> greys;
    for (float x = -5; x <= 5; x += 0.05f) {
      for (float z = -5; z <= 5; z += 0.05f) greys.insert(pixelAt(camera, {x, 0, z}).r);
    }
    return greys.size();
  };
  const size_t hard = greysOnTheGround(ShadowFilter::Hard), smooth = greysOnTheGround(ShadowFilter::Smooth);
  EXPECT_GT(smooth, hard + 10) << "a smooth edge passes through many shades";
}

TEST_F(RenderScene, NothingIsDrawnBeyondTheDrawDistance) {
  scene_->camera({0, 0, -10}, {0, 0, 0});
  scene_->box({0, 0, 0}, Vec3::one(), SceneBuilder::material(Color::white()));
  scene_->box({0, 0, 30}, {8, 8, 1}, SceneBuilder::material(Color::white()));
  // The boxes are centred 10 and 40 away from the camera, so a distance of 20 cuts off the second
  // alone.
  world_->quality().drawDistance = 20;
  renderFrame();
  EXPECT_EQ(renderer_->stats().visibleRenderers, 1);
  EXPECT_EQ(renderer_->stats().culledRenderers, 1);
  // Zero means no limit, not that nothing is drawn.
  world_->quality().drawDistance = 0;
  renderFrame();
  EXPECT_EQ(renderer_->stats().visibleRenderers, 2);
}

TEST_F(RenderScene, SurfacesAreGroupedByMaterialAndCulledOutsideTheView) {
  scene_->camera({0, 0, -10}, {0, 0, 0});
  auto red = SceneBuilder::material(Color::red()), green = SceneBuilder::material(Color::green());
  // The materials alternate in creation order, which drawn as is would mean 6 changes; the 2
  // expected below need the draws grouped by material.
  for (int i = 0; i < 6; ++i) scene_->box({i * 1.5f - 4, 0, 0}, Vec3::one(), i % 2 ? red : green);
  scene_->box({0, 0, -20}, Vec3::one(), red);  // behind the camera
  scene_->box({60, 0, 0}, Vec3::one(), red);   // far to the right
  renderFrame();
  const RenderStats& s = renderer_->stats();
  EXPECT_EQ(s.visibleRenderers, 6);
  EXPECT_EQ(s.culledRenderers, 2);
  EXPECT_EQ(s.materialChanges, 2);
  EXPECT_EQ(s.triangles, 6 * 12);
}

TEST_F(RenderScene, BrokenMeshIsReportedAndSkipped) {
  scene_->camera({0, 0, -5}, {0, 0, 0});
  auto broken = std::make_shared<Mesh>();
  broken->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  broken->setTriangles({0, 1, 7});
  scene_->mesh("Wreck", broken, {}, SceneBuilder::material(Color::white()));
  renderFrame();
  // Index 7 is past the 3 vertices. A second frame must not log the same mesh again, or the log
  // would fill at frame rate.
  renderFrame();
  ASSERT_EQ(engine_->log().count(LogLevel::Error), 1);
  const std::string& text = engine_->log().entries().back().text;
  EXPECT_NE(text.find("'Wreck'"), std::string::npos) << text;
  EXPECT_NE(text.find("out of range"), std::string::npos) << text;
}

TEST_F(RenderScene, OverlaysDrawOverTheCamerasInScreenPixels) {
  scene_->camera({0, 0, -5}, {0, 0, 0}, CameraClear::SolidColor, Color::blue());
  world_->addOverlay(0, [](SpriteBatch& batch) { batch.drawRect({0, 0, 20, 20}, Color::red()); });
  // The id is what removeOverlay needs later. The first argument sets the order, and the overlay
  // with 1 is drawn over the one with 0.
  const int halfId = world_->addOverlay(1, [](SpriteBatch& batch) {
    batch.drawRect({0, 0, 10, 10}, Color{1, 1, 1, 0.5f});
  });
  renderFrame();
  EXPECT_EQ(pixel(15, 15), (Color32{255, 0, 0, 255}));                     // bottom-left origin
  EXPECT_EQ(pixel(15, kScreen.height - 5), (Color32{0, 0, 255, 255}));  // top stays clear
  const Color32 half = pixel(5, 5);                                     // later overlays blend over
  // Half white over red: green rises to about 0.5 * 255 = 128, while red is full already.
  EXPECT_NEAR(half.g, 128, 2);
  EXPECT_EQ(half.r, 255);
  world_->removeOverlay(halfId);
  renderFrame();
  EXPECT_EQ(pixel(5, 5), (Color32{255, 0, 0, 255}));
}

TEST_F(RenderScene, OverlayFiguresCountOnlyTheQuadsThatShow) {
  scene_->camera({0, 0, -5}, {0, 0, 0}, CameraClear::SolidColor, Color::blue());
  const float w = kScreen.width, h = kScreen.height;
  world_->addOverlay(0, [w, h](SpriteBatch& batch) {
    batch.drawRect({0, 0, w / 2, h / 2}, Color::red());
    batch.drawRect({0, 0, w, h}, Color{1, 1, 1, 0});  // a faded-out cover
  });
  renderFrame();
  EXPECT_EQ(pixel(5, 5), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(pixel(w - 5, h - 5), (Color32{0, 0, 255, 255})) << "the faded cover leaves the picture alone";
  const RenderStats& s = renderer_->stats();
  // The transparent cover is left out of all three figures. The red quad is half the width by half
  // the height, so it covers 0.25; counted in, the cover would make that 1.25.
  EXPECT_EQ(s.overlayQuads, 1);
  EXPECT_NEAR(s.overlayCoverage, 0.25, 1e-6);
  EXPECT_EQ(s.overlayDrawCalls, 1);
}

TEST_F(RenderScene, LeftSceneFreesItsGpuCopiesAtTheNextFrame) {
  scene_->camera({0, 0, -5}, {0, 0, 0});
  scene_->box({-1, 0, 0}, {1, 1, 1}, SceneBuilder::material(Color::red()));
  scene_->box({1, 0, 0}, {1, 1, 1}, SceneBuilder::material(Color::green()));
  renderFrame();
  EXPECT_EQ(renderer_->stats().gpuMeshes, 2);
  // As a scene change does it: the renderer hears of it while the old objects still exist.
  engine_->unloadScene();
  // Unloading took the camera along, so the next frame needs a new one. The old copies are gone
  // once that frame is drawn.
  scene_->camera({0, 0, -5}, {0, 0, 0});
  renderFrame();
  EXPECT_EQ(renderer_->stats().gpuMeshes, 0);
}

TEST_F(RenderScene, StageTimesAreTakenOnlyWhenAsked) {
  scene_->camera({0, 0, -5}, {0, 0, 0});
  scene_->box({}, {1, 1, 1}, SceneBuilder::material(Color::red()));
  renderFrame();
  EXPECT_EQ(renderer_->stats().camerasMs, 0) << "timing waits for the GPU: never in a normal frame";
  renderer_->setStageTiming(true);
  renderFrame();
  EXPECT_GT(renderer_->stats().camerasMs, 0);
  renderer_->setStageTiming(false);
}

TEST_F(RenderScene, FogCoversFarSurfacesOnly) {
  Camera& camera = scene_->camera({0, 0, -5}, {0, 0, 0});
  auto* env = engine_->createObject("Environment")->addComponent<RenderEnvironment>();
  env->fog = true;
  env->fogColor = Color::green();
  // The near box's front is 4.5 from the camera, short of the fog's start, and the far one's is
  // 33, past its end, so one stays pure white and the other turns fully green.
  env->fogStart = 10;
  env->fogEnd = 20;
  auto white = SceneBuilder::material(Color::white(), Shading::Unlit);
  scene_->box({-1, 0, 0}, Vec3::one(), white);
  scene_->box({6, 0, 30}, {4, 4, 4}, white);
  renderFrame();
  EXPECT_EQ(pixelAt(camera, {-1, 0, -0.5f}), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(pixelAt(camera, {6, 0, 28}), (Color32{0, 255, 0, 255}));
}

TEST_F(RenderScene, SkyRotationTurnsTheClouds) {
  scene_->camera({0, 1, 0}, {0, 4, 10}, CameraClear::Skybox);
  auto sky = world_->skybox();
  ASSERT_TRUE(sky);
  sky->setFloat("_Rotation", 0);
  renderFrame();
  auto before = wholeScreen();
  sky->setFloat("_Rotation", 41);
  renderFrame();
  auto after = wholeScreen();
  EXPECT_NE(before->pixels(), after->pixels());
  // Going back to the first angle has to give exactly the same pixels, which shows that the change
  // came from the angle and not from time passing between frames.
  sky->setFloat("_Rotation", 0);
  renderFrame();
  EXPECT_EQ(wholeScreen()->pixels(), before->pixels());
}

TEST_F(RenderScene, ParticlesAndFlaresBrightenTheirSpot) {
  Camera& camera = scene_->camera({0, 0, -6}, {0, 0, 0});
  Object* fire = engine_->createObject("Fire");
  fire->transform().setPosition({-1.5f, -0.5f, 0});
  fire->addComponent<ParticleSystem>()->applyPreset("fire");
  Object* lamp = engine_->createObject("Lamp");
  lamp->transform().setPosition({1.5f, 0, 0});
  auto* flare = lamp->addComponent<LensFlare>();
  // Switched off at first, so the lamp's spot is known to be black and its later brightness can be
  // put down to the flare.
  flare->brightness = 0;
  for (int i = 0; i < 20; ++i) renderFrame();
  EXPECT_GT(renderer_->stats().particles, 0);
  EXPECT_GT(brightness(pixelAt(camera, {-1.5f, 0, 0})), 100);
  EXPECT_EQ(brightness(pixelAt(camera, {1.5f, 0, 0})), 0);
  flare->brightness = 1;
  renderFrame();
  EXPECT_GT(brightness(pixelAt(camera, {1.5f, 0, 0})), 200);
}

}  // namespace
}  // namespace bl::test
