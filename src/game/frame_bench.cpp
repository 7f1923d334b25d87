#include "game/frame_bench.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "frontend/scene_flow.h"
#include "game/bench_frame.h"
#include "game/game_setup.h"
#include "platform/app/app.h"
#include "platform/app/engine_setup.h"
#include "platform/core/engine.h"
#include "platform/device/device_facts.h"
#include "platform/render/camera.h"
#include "platform/render/gl_context.h"
#include "platform/render/render_system.h"
#include "platform/render/render_world.h"
#include "platform/ui/canvas.h"
#include "state/constants.h"
#include "vehicle/cameras/car_cam.h"

namespace busline {

namespace {

constexpr const char* kScene = "CityTest";
constexpr int kWarmUpFrames = 20;  // the first frames upload meshes and settle the camera
constexpr int kTimedFrames = 60;
constexpr int kFrameBenchLevel = 1;             // has both kinds of traffic
constexpr double kObjectiveGiveUpSeconds = 20;  // s of game time for the objective to be typed out
constexpr double kLevelTrafficSeconds = 3;      // s of game time after it, for the traffic to spread out
constexpr const char* kFrameBenchObjective = "Canvas/ObjectiveDialog";
constexpr const char* kFrameBenchObjectiveOk = "Canvas/ObjectiveDialog/Dialog/OK";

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

void benchFrame(bl::Engine& engine, bl::GlContext& context) {
  engine.runFrame(kBenchFrameSeconds);
  context.present();
}

// Per frame over kTimedFrames frames, each finished on the GPU: the wall time, and the processor
// time all threads spent, which a busy machine inflates far less.
struct FrameTime {
  double ms = 0;
  double cpuMs = 0;
};

FrameTime timeFrames(bl::Engine& engine, bl::GlContext& context) {
  for (int i = 0; i < kWarmUpFrames; ++i) benchFrame(engine, context);
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = bl::processCpuMs();
  for (int i = 0; i < kTimedFrames; ++i) benchFrame(engine, context);
  const double wall =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return {wall / kTimedFrames, (bl::processCpuMs() - cpuStart) / kTimedFrames};
}

void printView(std::ostream& out, const std::string& name, FrameTime time, const bl::RenderStats& stats) {
  out << "frame." << name << ".ms " << time.ms << " ms\n";
  out << "frame." << name << ".fps " << (time.ms > 0 ? 1000.0 / time.ms : 0) << " fps\n";
  out << "frame." << name << ".cpu_ms " << time.cpuMs << " ms\n";
  out << "frame." << name << ".triangles " << stats.triangles << " count\n";
  out << "frame." << name << ".draw_calls " << stats.drawCalls << " count\n";
  out << "frame." << name << ".shadow_casters " << stats.shadowCasters << " count\n";
  out << "frame." << name << ".shadow_triangles " << stats.shadowTriangles << " count\n";
  out << "frame." << name << ".gpu_meshes " << stats.gpuMeshes << " count\n";
  out << "frame." << name << ".overlay_draw_calls " << stats.overlayDrawCalls << " count\n";
  out << "frame." << name << ".overlay_quads " << stats.overlayQuads << " count\n";
  out << "frame." << name << ".overlay_coverage " << stats.overlayCoverage << " screens\n";
}

// Turns components off for a while and back on, leaving alone those already off.
template <typename T>
class SwitchedOff {
 public:
  explicit SwitchedOff(std::vector<T*> components) {
    for (T* c : components) {
      if (!c->enabled()) continue;
      c->setEnabled(false);
      off_.push_back(c);
    }
  }
  ~SwitchedOff() {
    for (T* c : off_) c->setEnabled(true);
  }
  SwitchedOff(const SwitchedOff&) = delete;
  SwitchedOff& operator=(const SwitchedOff&) = delete;

 private:
  std::vector<T*> off_;
};

// What a part of the frame costs: the frame's time with it less the time without.
void printCost(std::ostream& out, const std::string& name, const char* part, FrameTime with,
               FrameTime without) {
  out << "frame." << name << "." << part << "_cost " << with.ms - without.ms << " ms\n";
  out << "frame." << name << "." << part << "_cpu_cost " << with.cpuMs - without.cpuMs << " ms\n";
}

// The renderer's stages, each waited for on the GPU, over kTimedFrames frames.
bl::RenderStats timeStages(bl::Engine& engine, bl::RenderSystem& renderer) {
  renderer.setStageTiming(true);
  bl::RenderStats sum;
  for (int i = 0; i < kTimedFrames; ++i) {
    benchFrame(engine, renderer.context());
    const bl::RenderStats& s = renderer.stats();
    sum.shadowMs += s.shadowMs / kTimedFrames;
    sum.camerasMs += s.camerasMs / kTimedFrames;
    sum.postMs += s.postMs / kTimedFrames;
    sum.overlaysMs += s.overlaysMs / kTimedFrames;
  }
  renderer.setStageTiming(false);
  return sum;
}

void printStages(std::ostream& out, const std::string& name, const bl::RenderStats& stages) {
  out << "frame." << name << ".stage.shadow_map " << stages.shadowMs << " ms\n";
  out << "frame." << name << ".stage.cameras " << stages.camerasMs << " ms\n";
  out << "frame." << name << ".stage.post " << stages.postMs << " ms\n";
  out << "frame." << name << ".stage.overlays " << stages.overlaysMs << " ms\n";
}

// Times the view as it is, then without each of its costly parts, and prints it all.
void benchDrivingView(bl::Engine& engine, bl::RenderSystem& renderer, const std::string& name,
                      std::ostream& out) {
  bl::GlContext& context = renderer.context();
  bl::RenderWorld* world = bl::RenderWorld::find(engine);
  const FrameTime whole = timeFrames(engine, context);
  printView(out, name, whole, renderer.stats());
  bl::QualitySettings& quality = world->quality();
  const bl::QualitySettings chosen = quality;
  quality.shadowResolution = 0;
  printCost(out, name, "shadows", whole, timeFrames(engine, context));
  quality = chosen;
  quality.antiAliasing = 0;
  quality.edgeSmoothing = false;
  printCost(out, name, "anti_aliasing", whole, timeFrames(engine, context));
  quality = chosen;
  {
    const SwitchedOff<bl::Canvas> noInterface(engine.findObjectsOfType<bl::Canvas>());
    printCost(out, name, "interface", whole, timeFrames(engine, context));
  }
  printStages(out, name, timeStages(engine, renderer));
}

int benchCity(bl::Engine& engine, bl::RenderSystem& renderer, std::ostream& out) {
  if (!engine.scenes().loadSceneNow(kScene)) {
    out << "frame.views 0 count (the scene '" << kScene << "' did not load)\n";
    return 1;
  }
  benchDrivingView(engine, renderer, "drive", out);
  // The fixed views: the rig stops following the bus and its camera is put in place.
  bl::Camera* camera = bl::RenderWorld::find(engine)->mainCamera();
  if (!camera) {
    out << "frame.views 0 count (no main camera)\n";
    return 1;
  }
  for (CarCam* rig : engine.findObjectsOfType<CarCam>()) rig->setEnabled(false);
  for (const View& v : kViews) {
    camera->transform().setPosition(v.eye);
    camera->transform().lookAt(v.target);
    printView(out, v.name, timeFrames(engine, renderer.context()), renderer.stats());
  }
  return 0;
}

// The level as the player drives it, the objective read and the traffic around the bus.
int benchLevel(bl::Engine& engine, bl::RenderSystem& renderer, std::ostream& out) {
  Constants::levelNum = kFrameBenchLevel;
  if (!engine.scenes().loadSceneNow(scenes::kLevel)) {
    out << "frame.level.ms 0 ms (the scene '" << scenes::kLevel << "' did not load)\n";
    return 1;
  }
  // The player taps OK once the objective is typed out; the bus is theirs from then on.
  const double giveUp = engine.time().timePrecise() + kObjectiveGiveUpSeconds;
  bool objectiveRead = false;
  while (!objectiveRead && engine.time().timePrecise() < giveUp) {
    benchFrame(engine, renderer.context());
    bl::Object* ok = engine.find(kFrameBenchObjectiveOk);
    if (ok && ok->activeInHierarchy()) {
      if (bl::Object* dialog = engine.find(kFrameBenchObjective))
        objectiveRead = dialog->sendMessage("OkClicked") > 0;
    }
  }
  out << "frame.level.objective_dismissed " << (objectiveRead ? 1 : 0) << " bool\n";
  const double trafficOut = engine.time().timePrecise() + kLevelTrafficSeconds;
  while (engine.time().timePrecise() < trafficOut) benchFrame(engine, renderer.context());
  benchDrivingView(engine, renderer, "level", out);
  return 0;
}

int benchEngine(bl::Engine& engine, bl::RenderSystem& renderer, std::ostream& out) {
  bl::GlContext& context = renderer.context();
  out << "frame.tier " << bl::RenderWorld::find(engine)->qualityTierName() << " name\n";
  out << "frame.width " << context.drawableSize().width << " px\n";
  out << "frame.height " << context.drawableSize().height << " px\n";
  const int status = benchCity(engine, renderer, out);
  const int levelStatus = benchLevel(engine, renderer, out);
  out.flush();
  return status != 0 ? status : levelStatus;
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
