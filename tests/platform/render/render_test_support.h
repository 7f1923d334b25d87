/*
 * Supplies a scene builder that needs only an engine, and a fixture that draws real frames and
 * reads their pixels back. The suite creates one OpenGL context, and SetUp() then builds a new
 * engine, world, renderer and builder on it for each test. A test fills the scene through the
 * builder, calls renderFrame(), and then samples the screen with the pixel helpers. The engine
 * works with a plain pointer to the context, so it must be destroyed first.
 */
#pragma once
// Engines with the render module, drawing into a small offscreen framebuffer
// (shared by the tests of a suite: making a context is slow), plus scene
// building and pixel reading helpers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl_context.h"
#include "platform/render/light.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_environment.h"
#include "platform/render/render_module.h"
#include "platform/render/render_system.h"
#include "platform/render/render_world.h"

namespace bl::test {

// Ranges from 0 to 765 for 8-bit channels; alpha is ignored.
inline int brightness(Color32 c) { return c.r + c.g + c.b; }

// A file or folder name of this test's own, so tests may run side by side.
inline std::filesystem::path scratchPath(const std::string& name) {
  // GoogleTest returns null here outside a running test, so call this from a test or its SetUp(),
  // not from suite-level code.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::filesystem::path(::testing::TempDir()) /
         ("busline_" + std::to_string(getpid()) + "_" + test->name() + "_" + name);
}

// Builds small scenes in an engine, with or without drawing.
class SceneBuilder {
 public:
  explicit SceneBuilder(Engine& engine) : engine_(engine) {}

  Camera& camera(Vec3 position, Vec3 target, CameraClear clear = CameraClear::SolidColor,
                 Color background = Color::black()) {
    Object* o = engine_.createObject("Camera");
    o->setTag("MainCamera");
    o->transform().setPosition(position);
    // The position must be set first, because the direction to the target depends on it.
    o->transform().lookAt(target);
    auto* c = o->addComponent<Camera>();
    c->clearFlags = clear;
    c->backgroundColor = background;
    return *c;
  }

  MeshRenderer& mesh(const std::string& name, std::shared_ptr<Mesh> mesh, Vec3 position,
                     std::shared_ptr<Material> material) {
    Object* o = engine_.createObject(name);
    o->transform().setPosition(position);
    auto* r = o->addComponent<MeshRenderer>();
    r->setMesh(std::move(mesh));
    r->setSharedMaterial(std::move(material));
    return *r;
  }

  MeshRenderer& box(Vec3 position, Vec3 size, std::shared_ptr<Material> material) {
    return mesh("Box", makeBoxMesh(size), position, std::move(material));
  }

  Light& sun(Vec3 eulerDegrees, LightShadows shadows = LightShadows::None) {
    Object* o = engine_.createObject("Sun");
    o->transform().setEulerAngles(eulerDegrees);
    auto* l = o->addComponent<Light>();
    l->shadows = shadows;
    return *l;
  }

  static std::shared_ptr<Material> material(Color color, Shading shading = Shading::Lit) {
    // A new material on each call, so changing one does not affect objects built with another.
    auto m = std::make_shared<Material>();
    m->color = color;
    m->shading = shading;
    return m;
  }

 private:
  // Not owned: the engine must outlive the builder.
  Engine& engine_;
};

class OffscreenRenderTest : public ::testing::Test {
 protected:
  static constexpr PixelSize kScreen{160, 120};

  static void SetUpTestSuite() {
    std::string error;
    context_ = GlContext::createOffscreen(kScreen, error);
    // Failure is only recorded here; SetUp() turns it into a skip for each test.
    if (!context_) skipReason_ = error;
  }
  static void TearDownTestSuite() { context_.reset(); }

  void SetUp() override {
    // This returns from SetUp(), so the test body does not run. TearDown() still does, and
    // resetting the empty pointers there is harmless.
    if (!context_) GTEST_SKIP() << "no offscreen OpenGL here: " << skipReason_;
    // OpenGL calls act on the thread's current context, so this comes before the module is
    // registered.
    context_->makeCurrent();
    engine_ = std::make_unique<Engine>();
    RenderSettings settings;
    settings.context = context_.get();
    // Without multisampling, edge pixels are not blends of several samples.
    settings.quality.antiAliasing = 0;
    registerRenderModule(*engine_, settings);
    world_ = RenderWorld::find(*engine_);
    renderer_ = engine_->system<RenderSystem>();
    ASSERT_TRUE(renderer_ && renderer_->ready());
    scene_ = std::make_unique<SceneBuilder>(*engine_);
  }

  void TearDown() override {
    // The builder refers to the engine, so it goes first; the context stays alive for the next
    // test.
    scene_.reset();
    engine_.reset();
  }

  void renderFrame() { engine_->runFrame(1.0 / 60.0); }

  Color32 pixel(int x, int y) { return world_->readScreen({float(x), float(y), 1, 1})->getPixel(0, 0); }
  Color32 pixelAt(const Camera& camera, Vec3 world) {
    const Vec3 s = camera.worldToScreenPoint(world);
    // The cast drops the fraction, so x = 80.7 reads column 80. Depth is ignored, so a point
    // behind the camera is not rejected.
    return pixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  std::shared_ptr<Texture> wholeScreen() {
    return world_->readScreen({0, 0, float(kScreen.width), float(kScreen.height)});
  }

  // Static because the suite hooks are static; created before the first test and released after
  // the last.
  static inline std::unique_ptr<GlContext> context_;
  static inline std::string skipReason_;
  std::unique_ptr<Engine> engine_;
  RenderWorld* world_ = nullptr;
  RenderSystem* renderer_ = nullptr;
  std::unique_ptr<SceneBuilder> scene_;
};

}  // namespace bl::test
