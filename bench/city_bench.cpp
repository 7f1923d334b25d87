// The city: generating its data, loading it as scene objects (meshes combined
// per chunk, colliders, both traffic networks), and drawing fixed views of it
// offscreen, with the triangles and draw calls each view costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "content/city/city_detail_switch.h"
#include "content/city/city_generator.h"
#include "content/city/city_model.h"
#include "content/city/city_scene.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_module.h"
#include "platform/render/camera.h"
#include "platform/render/gl_context.h"
#include "platform/render/light.h"
#include "platform/render/render_environment.h"
#include "platform/render/render_module.h"
#include "platform/render/render_system.h"

namespace {

using busline::CityModel;
using busline::CityParams;

// Times the city in three stages: generating the data, generating it and building the scene, and
// drawing frames of the finished scene. Each case starts from default CityParams. The last two set
// up an engine with physics and rendering registered first and the city content after them, then
// have buildCityScene fill a root object with the model. The drawing case picks its camera
// position from a table by the benchmark argument and reads the renderer's totals once the frames
// are done.
void BM_CityGenerate(benchmark::State& state) {
  for (auto _ : state) {
    CityModel city = busline::generateCity(CityParams{});
    // The model is otherwise unused, so its data pointer is handed to DoNotOptimize to keep the
    // compiler from dropping the work.
    benchmark::DoNotOptimize(city.buildings.data());
  }
}
BENCHMARK(BM_CityGenerate)->Unit(benchmark::kMillisecond);

// Generation and scene building together, as a scene load does them (tearing the engine down is not timed).
void BM_CityLoad(benchmark::State& state) {
  for (auto _ : state) {
    bl::Engine engine;
    bl::registerPhysicsModule(engine);
    bl::registerRenderModule(engine, {});
    busline::registerCityContent(engine);
    bl::Object* root = engine.createObject("City");
    // The clock starts only once the engine and its modules exist. generateCity runs while the
    // arguments of buildCityScene are evaluated, so both fall inside the measured span.
    const auto start = std::chrono::steady_clock::now();
    const busline::CitySceneCounts counts = busline::buildCityScene(
        engine, *root, std::make_shared<const CityModel>(busline::generateCity(CityParams{})));
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.counters["objects"] = counts.objects;
    state.counters["chunks"] = counts.chunks;
    state.counters["detail_triangles"] = counts.triangles;
  }
}
// UseManualTime reports what SetIterationTime was given. With the default timer, constructing and
// destroying the engine would count too.
BENCHMARK(BM_CityLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

struct View {
  const char* name;
  bl::Vec3 eye, target;
};

// Street level at a few typical places, and from above.
const View kViews[] = {
    {"central_crossing", {-30, 2.2f, -40}, {20, 2, 40}},
    {"avenue", {2, 2.2f, -300}, {2, 2, 0}},
    {"riverside", {-200, 2.2f, -460}, {100, 2, -400}},
    {"ring_road", {-940, 2.2f, 200}, {-940, 2, 600}},
    {"above", {0, 420, -700}, {0, 0, 0}},
};

void BM_CityViews(benchmark::State& state) {
  std::string error;
  auto context = bl::GlContext::createOffscreen({1280, 720}, error);
  if (!context) {
    state.SkipWithError(("no offscreen context: " + error).c_str());
    return;
  }
  const View& view = kViews[state.range(0)];
  state.SetLabel(view.name);
  {
    // The engine is declared after the context and its block ends first, so the context it was
    // given as a raw pointer outlives it.
    bl::Engine engine;
    bl::registerPhysicsModule(engine);
    bl::RenderSettings settings;
    settings.context = context.get();
    bl::registerRenderModule(engine, settings);
    busline::registerCityContent(engine);
    bl::Object* root = engine.createObject("City");
    busline::buildCityScene(engine, *root,
                            std::make_shared<const CityModel>(busline::generateCity(CityParams{})));
    bl::Object* sun = engine.createObject("Sun");
    sun->transform().setEulerAngles({50, 30, 0});
    sun->addComponent<bl::Light>();
    auto* env = engine.createObject("Environment")->addComponent<bl::RenderEnvironment>();
    // Fog ends at 850, short of the camera's far plane at 900, so the far plane cuts geometry off
    // only beyond the fog's end.
    env->fog = true;
    env->fogStart = 250;
    env->fogEnd = 850;
    bl::Object* cam = engine.createObject("Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition(view.eye);
    cam->transform().lookAt(view.target);
    cam->addComponent<bl::Camera>()->farClipPlane = 900;
    auto* renderer = engine.system<bl::RenderSystem>();
    // No frame runs ahead of this loop, so any first-frame work is part of the mean over the five
    // iterations.
    for (auto _ : state) {
      engine.runFrame(1.0 / 60);
      context->present();
    }
    if (renderer) {
      state.counters["triangles"] = renderer->stats().triangles;
      state.counters["draw_calls"] = renderer->stats().drawCalls;
    }
  }
}
// DenseRange includes both ends, so 0 to 4 covers the five entries of kViews. The upper bound must
// follow the table: too high a value would index past its end.
BENCHMARK(BM_CityViews)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
