#include "game/frame_bench.h"

#include <chrono>
#include <memory>
#include <string>

#include "game/game_setup.h"
#include "game/bench_frame.h"
#include "platform/app/app.h"
#include "platform/app/engine_setup.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl_context.h"
#include "platform/render/render_system.h"
#include "platform/render/render_world.h"
#include "vehicle/cameras/car_cam.h"

namespace busline {

namespace {

constexpr const char* kScene = "CityTest";
constexpr int kWarmUpFrames = 20;  // the first frames upload meshes and settle the camera
constexpr int kTimedFrames = 60;

struct View {
  const char* name;
  bl::Vec3 eye, target;
};

// Street level where the city is busiest, and a view over the rooftops.
const View kViews[] = {
    {"crossing", {-20, 2.4f, -30}, {20, 2, 40}},
    {"avenue", {2, 2.4f, -300}, {2, 2, 0}},
    {"river", {-150, 3, -470}, {50, 0, -400}},
    {"rooftops", {-60, 40, -160}, {0, 0, 0}},
};

// Milliseconds per frame over kTimedFrames frames, each finished on the GPU.
double timeFrames(bl::Engine& engine, bl::GlContext& context) {
  for (int i = 0; i < kWarmUpFrames; ++i) {
    engine.runFrame(kBenchFrameSeconds);
    context.present();
  }
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kTimedFrames; ++i) {
    engine.runFrame(kBenchFrameSeconds);
    context.present();
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
         kTimedFrames;
}

void printView(std::ostream& out, const std::string& name, double ms, const bl::RenderStats& stats) {
  out << "frame." << name << ".ms " << ms << " ms\n";
  out << "frame." << name << ".fps " << (ms > 0 ? 1000.0 / ms : 0) << " fps\n";
  out << "frame." << name << ".triangles " << stats.triangles << " count\n";
  out << "frame." << name << ".draw_calls " << stats.drawCalls << " count\n";
  out << "frame." << name << ".shadow_casters " << stats.shadowCasters << " count\n";
  out << "frame." << name << ".shadow_triangles " << stats.shadowTriangles << " count\n";
}

int benchEngine(bl::Engine& engine, bl::RenderSystem& renderer, std::ostream& out) {
  bl::GlContext& context = renderer.context();
  bl::RenderWorld* world = bl::RenderWorld::find(engine);
  out << "frame.tier " << world->qualityTierName() << " name\n";
  out << "frame.width " << context.drawableSize().width << " px\n";
  out << "frame.height " << context.drawableSize().height << " px\n";
  if (!engine.scenes().loadSceneNow(kScene)) {
    out << "frame.views 0 count (the scene '" << kScene << "' did not load)\n";
    return 1;
  }
  const double drive = timeFrames(engine, context);
  printView(out, "drive", drive, renderer.stats());
  // What the tier's shadows and anti-aliasing cost in that view: timed again without each.
  bl::QualitySettings& quality = world->quality();
  const bl::QualitySettings chosen = quality;
  quality.shadowResolution = 0;
  out << "frame.drive.shadows_cost " << drive - timeFrames(engine, context) << " ms\n";
  quality = chosen;
  quality.antiAliasing = 0;
  quality.edgeSmoothing = false;
  out << "frame.drive.anti_aliasing_cost " << drive - timeFrames(engine, context) << " ms\n";
  quality = chosen;

  // The fixed views: the rig stops following the bus and its camera is put in place.
  bl::Camera* camera = world->mainCamera();
  if (!camera) {
    out << "frame.views 0 count (no main camera)\n";
    return 1;
  }
  for (CarCam* rig : engine.findObjectsOfType<CarCam>()) rig->setEnabled(false);
  for (const View& v : kViews) {
    camera->transform().setPosition(v.eye);
    camera->transform().lookAt(v.target);
    const double ms = timeFrames(engine, context);
    printView(out, v.name, ms, renderer.stats());
  }
  out.flush();
  return 0;
}

}  // namespace

int runFrameBench(bl::Engine& engine, std::ostream& out) {
  if (auto* renderer = engine.system<bl::RenderSystem>()) return benchEngine(engine, *renderer, out);
  // Headless without --render: a context and an engine of our own, set up as the app does.
  std::string error;
  std::unique_ptr<bl::GlContext> context = bl::GlContext::createOffscreen({1280, 720}, error);
  if (!context) {
    out << "frame.views 0 count (offscreen rendering is not available: " << error << ")\n";
    return 1;
  }
  auto drawing = std::make_unique<bl::Engine>();
  bl::setUpEngine(*drawing, bl::CommandLine{}, gameHooks(), bl::RunMode{false, true}, context.get());
  auto* renderer = drawing->system<bl::RenderSystem>();
  if (!renderer || !renderer->ready()) {
    out << "frame.views 0 count (the renderer did not start)\n";
    return 1;
  }
  const int status = benchEngine(*drawing, *renderer, out);
  drawing.reset();  // before the context
  return status;
}

}  // namespace busline
