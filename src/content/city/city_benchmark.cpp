#include "content/city/city_benchmark.h"

#include <chrono>
#include <memory>

#include "content/city/city_model.h"
#include "content/city/city_scene.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_environment.h"
#include "platform/render/render_system.h"

namespace busline {

namespace {

struct View {
  const char* name;
  bl::Vec3 eye, target;
};

// Street level at typical places (a downtown crossing, an avenue, the river bank,
// the ring road, the farm), and the whole town from above.
const View kViews[] = {
    {"crossing", {-20, 2.4f, -30}, {20, 2, 40}}, {"avenue", {2, 2.4f, -300}, {2, 2, 0}},
    {"river", {-150, 3, -470}, {50, 0, -400}},   {"ring_road", {-940, 2.4f, 200}, {-940, 2, 600}},
    {"farm", {1400, 3, 400}, {1500, 0, 250}},    {"above", {0, 420, -700}, {0, 0, 0}},
};

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int runCityBenchmark(bl::Engine& engine, std::ostream& out) {
  const auto start = std::chrono::steady_clock::now();
  auto city = std::make_shared<const CityModel>(generateCity(CityParams{}));
  const double generated = millisecondsSince(start);
  // Built inactive and switched on at the end, as a scene load does.
  bl::Object* root = engine.createObject("City", nullptr, false);
  const CitySceneCounts counts = buildCityScene(engine, *root, city);
  root->setActive(true);
  const double loaded = millisecondsSince(start);
  out << "city.generate " << generated << " ms\n";
  out << "city.load " << loaded << " ms\n";
  out << "city.objects " << counts.objects << " count\n";
  out << "city.chunks " << counts.chunks << " count\n";

  bl::Object* sun = engine.createObject("Bench Sun");
  sun->transform().setEulerAngles({50, 30, 0});
  sun->addComponent<bl::Light>();
  auto* environment = engine.createObject("Bench Environment")->addComponent<bl::RenderEnvironment>();
  environment->fog = true;
  environment->fogStart = 250;
  environment->fogEnd = 850;
  bl::Object* eye = engine.createObject("Bench Camera");
  eye->setTag("MainCamera");
  eye->addComponent<bl::Camera>()->farClipPlane = 900;
  auto* renderer = engine.system<bl::RenderSystem>();
  if (!renderer) out << "city.views 0 count (nothing is drawn without --render)\n";
  for (const View& v : kViews) {
    eye->transform().setPosition(v.eye);
    eye->transform().lookAt(v.target);
    // The first frame at a new place also uploads the meshes that came into view.
    engine.runFrame(1.0 / 60);
    engine.runFrame(1.0 / 60);
    if (!renderer) continue;
    out << "city.view." << v.name << ".triangles " << renderer->stats().triangles << " count\n";
    out << "city.view." << v.name << ".draw_calls " << renderer->stats().drawCalls << " count\n";
  }
  out.flush();
  return 0;
}

}  // namespace busline
