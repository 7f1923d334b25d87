/*
 * Builds the traffic once, on creation: the level's settings are read, the city is looked up, and
 * then the AI half and the node-path half are set up as the traffic kind asks. Each half wires the
 * city's objects first and then makes a spawner that stays switched off until its fields are
 * filled. In mixed traffic the AI half goes first, since the node-path lights attach to
 * controllers it adds.
 */
#include "traffic/setup/traffic_setup.h"

#include "content/cars/car_templates.h"
#include "content/city/city_info.h"
#include "content/city/city_model.h"
#include "level/level_content.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "traffic/nodepath/traffic_vehicle_spawner.h"
#include "traffic/setup/traffic_wiring.h"
#include "traffic/spawn/destroy_ai.h"
#include "traffic/spawn/es_spawn_manager.h"
#include "traffic/spawn/spawn_creater.h"
#include "traffic/traffic_names.h"

namespace busline {

namespace {

constexpr float kEdgeMargin = 60;         // m beyond the city's ground where cars are removed
constexpr float kEdgeWallThickness = 40;  // m
constexpr float kEdgeWallHeight = 40;     // m

// A kind that neither this test nor the next one knows, such as none, counts as no traffic at all.
bool hasAi(const std::string& kind) {
  return kind == "ai" || kind == "mixed";
}
bool hasNodePaths(const std::string& kind) {
  return kind == "nodePath" || kind == "mixed";
}

// The box is a trigger, so it reports cars entering without stopping them; DestroyAi does the
// removing.
void removalVolume(bl::Engine& engine, bl::Object& parent, const std::string& name, bl::Vec3 center,
                   bl::Vec3 size) {
  bl::Object* o = engine.createObject(name, &parent.transform());
  o->setLayer(kTrafficSensorLayer);
  o->transform().setPosition(center);
  auto* box = o->addComponent<bl::BoxCollider>();
  box->setTrigger(true);
  box->setSize(size);
  o->addComponent<DestroyAi>();
}

}  // namespace

void TrafficSetup::readLevel() {
  // Only the level being played is switched on.
  if (auto* level = engine().findObjectOfType<LevelContent>()) {
    traffic = level->traffic;
    density = level->trafficDensity;
  }
}

void TrafficSetup::addRemovalVolumes(const CityInfo& city) {
  bl::Object* holder = engine().createObject("Removal Volumes", &transform());
  const River& r = city.model->landmarks.river;
  // An empty river rectangle gets no volume. The box reaches from the bed up to the water level
  // and no higher: bed -6 and level -2 give a centre at -4 and a height of 4.
  if (r.east > r.west && r.north > r.south) {
    removalVolume(engine(), *holder, "Water",
                  {(r.west + r.east) * 0.5f, (r.bedLevel + r.waterLevel) * 0.5f, (r.south + r.north) * 0.5f},
                  {r.east - r.west, r.waterLevel - r.bedLevel, r.north - r.south});
  }
  // The y of these 2D points is the world's z.
  const bl::Vec2 lo = city.model->extentMin - bl::Vec2{kEdgeMargin, kEdgeMargin};
  const bl::Vec2 hi = city.model->extentMax + bl::Vec2{kEdgeMargin, kEdgeMargin};
  const bl::Vec2 mid = (lo + hi) * 0.5f;
  // Both lengths include the wall thickness at either end, so the walls overlap at the corners and
  // leave no gap. For a city from 0 to 1000 in x, lo.x is -60, hi.x is 1060 and w is 1200; the
  // west wall is centred on -80 and fills -100 to -60.
  const float w = hi.x - lo.x + 2 * kEdgeWallThickness, d = hi.y - lo.y + 2 * kEdgeWallThickness;
  // The walls are centred on height 0, so they reach from -20 to 20 m.
  const float t = kEdgeWallThickness, y = 0;
  removalVolume(engine(), *holder, "West Edge", {lo.x - t * 0.5f, y, mid.y}, {t, kEdgeWallHeight, d});
  removalVolume(engine(), *holder, "East Edge", {hi.x + t * 0.5f, y, mid.y}, {t, kEdgeWallHeight, d});
  removalVolume(engine(), *holder, "South Edge", {mid.x, y, lo.y - t * 0.5f}, {w, kEdgeWallHeight, t});
  removalVolume(engine(), *holder, "North Edge", {mid.x, y, hi.y + t * 0.5f}, {w, kEdgeWallHeight, t});
}

void TrafficSetup::setUpAi(const CityInfo& city) {
  wireAiNetwork(city);
  SignalTiming timing;
  timing.aiTurn = aiTurnSeconds;
  timing.aiAmber = aiAmberSeconds;
  bl::Object* signals = engine().createObject("AI Signals", &transform());
  wireAiSignals(city, *signals, timing);

  bl::Transform* paths = city.object().transform().find("AI Traffic/AI Paths");
  // Made off and switched on once filled: the spawn points are placed on creation.
  bl::Object* spawner = engine().createObject("AI Spawner", &transform(), false);
  auto* manager = spawner->addComponent<ESSpawnManager>();
  manager->vehicles = aiCarTemplates();
  auto* creater = spawner->addComponent<SpawnCreater>();
  creater->paths = paths ? &paths->object() : nullptr;
  creater->spawnObj = kSpawnPointTemplate;
  creater->density = density;
  spawner->setActive(true);
  // Only AI traffic gets these volumes, because DestroyAi ignores whatever lacks the AI car tag.
  addRemovalVolumes(city);
}

void TrafficSetup::setUpNodePaths(const CityInfo& city) {
  wireNodePaths(city);
  // In mixed traffic the lamps show the AI traffic's turns, and the node-path cars keep to them.
  SignalTiming timing;
  timing.nodePathGreen = signalDuration;
  wireNodePathSignals(city, timing, hasAi(traffic));
  bl::Object* spawner = engine().createObject("Node Path Spawner", &transform(), false);
  auto* s = spawner->addComponent<TrafficVehicleSpawner>();
  s->vehiclesArray = nodePathCarTemplates();
  s->density = density * nodePathShare;
  spawner->setActive(true);
}

void TrafficSetup::onCreate() {
  readLevel();
  // Checked before the city is looked up, so a scene without traffic needs no city and logs no
  // error.
  if (!hasAi(traffic) && !hasNodePaths(traffic)) return;
  auto* city = engine().findObjectOfType<CityInfo>();
  if (!city || !city->model) {
    engine().log().error("TrafficSetup on '" + object().path() +
                         "': no generated city in the scene; no traffic");
    return;
  }
  if (hasAi(traffic)) setUpAi(*city);
  if (hasNodePaths(traffic)) setUpNodePaths(*city);
}

void TrafficSetup::describe(bl::TypeBuilder<TrafficSetup>& t) {
  t.field("traffic", &TrafficSetup::traffic)
      .field("density", &TrafficSetup::density)
      .field("nodePathShare", &TrafficSetup::nodePathShare)
      .field("signalDuration", &TrafficSetup::signalDuration)
      .field("aiTurnSeconds", &TrafficSetup::aiTurnSeconds)
      .field("aiAmberSeconds", &TrafficSetup::aiAmberSeconds);
}

}  // namespace busline
