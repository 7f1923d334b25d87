// Frame time of a street-sized scene drawn offscreen at 1280x720: 200 objects
// of 500 triangles each (100,000 triangles), all in view, with and without
// the sun's shadows and anti-aliasing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl_context.h"
#include "platform/render/light.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_module.h"
#include "platform/render/render_system.h"

namespace {

// Draws a fixed street repeatedly and reports the frame time with the renderer's triangle and draw
// call totals. The offscreen context comes first, then the render module that is given it, then
// buildStreet, which adds the camera, the sun, the ground and a grid of cylinders. The two
// benchmark arguments change only shadows and anti-aliasing, so the four cases draw the same
// objects.
constexpr int kColumns = 10;
constexpr int kRows = 20;
constexpr float kSpacing = 6;  // m between objects
// The wall takes two triangles per side (250) and the two caps one per side each (250). Changing
// the number of sides changes the triangle total of the scene.
constexpr int kSides = 125;    // a capped cylinder of 125 sides has 500 triangles

void buildStreet(bl::Engine& engine, bool shadows) {
  bl::Object* camera = engine.createObject("Camera");
  camera->setTag("MainCamera");
  camera->transform().setPosition({0, 7, -32});
  camera->transform().lookAt({0, 0, 30});
  camera->addComponent<bl::Camera>()->farClipPlane = 400;

  bl::Object* sun = engine.createObject("Sun");
  sun->transform().setEulerAngles({50, 30, 0});
  sun->addComponent<bl::Light>()->shadows = shadows ? bl::LightShadows::Soft : bl::LightShadows::None;

  std::vector<std::shared_ptr<bl::Material>> paints;
  for (int i = 0; i < 8; ++i) {
    auto m = std::make_shared<bl::Material>();
    // Hues are an eighth of the colour circle apart, which gives eight distinct paints. Objects
    // share these materials instead of owning one each.
    m->color = bl::hsvToRgb(i / 8.0f, 0.5f, 0.9f);
    paints.push_back(m);
  }
  auto* ground = engine.createObject("Ground")->addComponent<bl::MeshRenderer>();
  ground->setMesh(bl::makePlaneMesh({300, 300}));
  ground->setSharedMaterial(paints[2]);

  bl::MeshBuilder builder;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      // The builder is reused, so it must be emptied first or each block would also contain the
      // cylinders before it.
      builder.clear();
      // Heights run from 2 to 10 in a repeatable pattern: row 1, column 2 gives 13 % 9 = 4 and so
      // a height of 6. Each block builds its own mesh, even when another has the same height.
      const float height = 2.0f + static_cast<float>((row * 7 + column * 3) % 9);
      builder.addCylinder({}, 1.6f, height, kSides);
      bl::Object* o = engine.createObject("Block");
      // Subtracting 4.5 columns centres the street on x = 0, with blocks from -27 to 27. Rows run
      // away from the camera, from z = 0 to 114.
      o->transform().setPosition({(column - (kColumns - 1) * 0.5f) * kSpacing, 0, row * kSpacing});
      auto* r = o->addComponent<bl::MeshRenderer>();
      r->setMesh(builder.build());
      // Adding row and column gives direct neighbours different paints.
      r->setSharedMaterial(paints[(row + column) % paints.size()]);
    }
  }
}

// Arguments: shadows (0 or 1), MSAA samples.
void BM_RenderStreetFrame(benchmark::State& state) {
  std::string error;
  auto context = bl::GlContext::createOffscreen({1280, 720}, error);
  if (!context) {
    std::string message = "no offscreen OpenGL: ";
    message += error;
    state.SkipWithError(message.c_str());
    return;
  }
  {
    bl::Engine engine;
    bl::RenderSettings settings;
    settings.context = context.get();
    settings.quality.antiAliasing = static_cast<int>(state.range(1));
    bl::registerRenderModule(engine, settings);
    buildStreet(engine, state.range(0) != 0);
    auto* renderer = engine.system<bl::RenderSystem>();
    engine.runFrame(1.0 / 60);  // uploads
    context->present();
    for (auto _ : state) {
      engine.runFrame(1.0 / 60);
      context->present();
    }
    state.counters["triangles"] = renderer->stats().triangles;
    state.counters["drawCalls"] = renderer->stats().drawCalls;
  }
}
// Wall-clock time is used because time spent waiting for the graphics driver would not show up as
// CPU time.
BENCHMARK(BM_RenderStreetFrame)
    ->ArgNames({"shadows", "msaa"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 4})
    ->Args({1, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
