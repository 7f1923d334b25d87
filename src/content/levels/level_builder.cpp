/*
 * Builds the levels of a scene from numbered JSON files, each as an inactive child of the target
 * object. The generator reads its parameters, finds the already built city among the staged roots
 * and stops if there is none; then it loads the files one by one and hands each good one to
 * buildLevel. That fills a child with the level's data, the bus's start, a route with gates and
 * the spots, and calls the parking, fuel and hazard builders last. The place functions look
 * destinations up by name, so they need a file the loader has accepted.
 */
#include "content/levels/level_builder.h"

#include <filesystem>
#include <memory>

#include "content/city/city_geometry.h"
#include "content/city/city_info.h"
#include "content/levels/checkpoint_gate.h"
#include "content/levels/gate_layout.h"
#include "content/levels/level_file.h"
#include "content/route/route_planner.h"
#include "hazards/hazard_builder.h"
#include "level/level_content.h"
#include "level/player_car_spawner_script.h"
#include "missions/pickup/pickup_spot_builder.h"
#include "missions/fuel/fuel_builder.h"
#include "missions/parking/parking_spot_builder.h"
#include "missions/check_points_script.h"
#include "platform/app/app.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/load_context.h"
#include "platform/core/object.h"
#include "state/levels_data.h"

namespace busline {

namespace {

using bl::Vec2;
using bl::Vec3;

// The end-of-route spot is the first child of the level's spots.
constexpr const char* kSpotsName = "Spots";
// Gate names must hold "CheckPoint": that is how the bus tells a checkpoint from an obstacle.
constexpr const char* kGateNamePrefix = "CheckPoint";

// Only staged roots are searched, so the city has to be built earlier in the same load. A root
// with the right name but no CityInfo is passed over. The model stays owned by its CityInfo; the
// caller only borrows it.
const CityModel* cityNamed(bl::Engine& engine, const std::string& name) {
  std::vector<bl::Object*>* roots = engine.stagingRoots();
  if (!roots) return nullptr;
  for (bl::Object* o : *roots) {
    if (o->name() != name) continue;
    if (auto* info = o->getComponent<CityInfo>()) return info->model.get();
  }
  return nullptr;
}

// Projects the access point onto the lane's direction to get metres from the lane's start. On a
// lane that starts at (10, 0) and runs along (0, 1), an access point at (12, 30) gives 30; the 2 m
// sideways drop out.
LanePlace bayPlace(const LaneNetwork& lanes, const Bay& bay) {
  const LaneSegment& s = lanes.segment(bay.accessLane);
  return {bay.accessLane, bl::dot(bay.accessPoint - s.start, s.direction)};
}

bl::Object* marker(bl::Engine& engine, const std::string& name, bl::Object& parent, Vec3 position,
                   float heading) {
  bl::Object* o = engine.createObject(name, &parent.transform());
  o->transform().setPosition(position);
  o->transform().setEulerAngles({0, heading, 0});
  return o;
}

// The bus's start: the bay's middle facing its way, or the file's own pose.
void placeStart(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city) {
  Vec3 position;
  float heading = file.start.heading;
  if (file.start.position) {
    position = *file.start.position;
  } else {
    // The reader accepts exactly one of position and destination, so without a position the name
    // is set. The bay's centre is flat (x, z), which is why the height comes from the city's own
    // start.
    const Destination* d = findDestination(city, file.start.destination);
    position = bl::fromXZ(d->bay.area.center, city.start.position.y);
    heading = d->bay.area.heading;
  }
  marker(engine, "PlayerCarSpawner", level, position, heading)->addComponent<PlayerCarSpawnerScript>();
}

// The route's audio source plays when a checkpoint awards its star; a bare engine has no clips.
void addStarSound(bl::Engine& engine, bl::Object& route) {
  auto* sound = route.addComponent<bl::AudioSource>();
  sound->playOnAwake = false;
  // Without the clip kind the source stays silent and nothing is logged; a clip that fails to load
  // is logged, and the level is still built.
  if (!engine.assets().hasKind(bl::AudioClip::kAssetKind)) return;
  std::string error;
  sound->clip = engine.assets().get<bl::AudioClip>("star", &error);
  if (!sound->clip) engine.log().error("levels: " + error);
}

// Checkpoint gates along the legal drive from the start through the waypoints to the first spot.
void placeRoute(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city,
                bl::LoadContext& ctx) {
  const RoutePlanner planner(city.lanes);
  // Start, waypoints and first spot in driving order. Each leg joins two neighbours, so two
  // waypoints make four stops and three legs.
  std::vector<LanePlace> stops;
  if (file.start.position) {
    stops.push_back(planner.nearestLane(bl::xz(*file.start.position), file.start.heading));
  } else {
    stops.push_back(bayPlace(city.lanes, findDestination(city, file.start.destination)->bay));
  }
  for (const LevelWaypoint& w : file.route) {
    stops.push_back(w.point ? planner.nearestLane(*w.point)
                            : bayPlace(city.lanes, findDestination(city, w.destination)->bay));
  }
  stops.push_back(bayPlace(city.lanes, findDestination(city, file.spots.front().destination)->bay));
  std::vector<LaneRoute> legs;
  for (size_t k = 1; k < stops.size(); ++k) {
    legs.push_back(planner.plan(stops[k - 1], stops[k]));
    // A failed leg stays in the list, where layGates leaves it out, so the other legs still get
    // their gates. Stops count from 0 at the start: with no waypoints, stop 1 is the first spot.
    if (!legs.back().found) {
      ctx.error("levels: level " + std::to_string(file.level) + ": no legal drive to route stop " +
                std::to_string(k));
    }
  }
  bl::Object* route = engine.createObject("Route", &level.transform());
  const CheckpointLooks looks = checkpointLooks(engine);
  auto* script = route->addComponent<CheckPointsScript>();
  script->green = looks.green;
  script->orange = looks.orange;
  script->lightOrange = looks.lightOrange;
  // Only the name is handed over, as placeSpots makes that object later; both use the same
  // constant so that they agree.
  script->parkingPointName = kSpotsName;
  addStarSound(engine, *route);
  int gate = 0;
  // Gates come in driving order, so the names run CheckPoint1, CheckPoint2 and on along the route.
  for (const GatePlace& g : layGates(city.lanes, legs)) {
    makeCheckpointGate(engine, looks, kGateNamePrefix + std::to_string(++gate), *route,
                       bl::fromXZ(g.position, city.start.position.y), g.heading);
  }
}

void placeSpots(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city,
                bl::LoadContext& ctx) {
  bl::Object* spots = engine.createObject(kSpotsName, &level.transform());
  // File order becomes child order, which keeps the spot that placeRoute plans to,
  // file.spots.front(), the first child.
  for (size_t i = 0; i < file.spots.size(); ++i) {
    const LevelSpot& s = file.spots[i];
    const Destination* d = findDestination(city, s.destination);
    // A fuel spot takes the fuel bay only where the destination has one; otherwise it stands in
    // the ordinary bay.
    const Bay& bay = s.kind == SpotKind::Fuel && d->hasFuelBay ? d->fuelBay : d->bay;
    const std::string name = std::string(spotKindName(s.kind)) + " " + s.destination;
    bl::Object* spot =
        marker(engine, name, *spots, bl::fromXZ(bay.area.center, city.start.position.y), bay.area.heading);
    if (s.kind == SpotKind::Pickup)
      buildPickupSpot(engine, *spot, pickupPlanFor(file, i, bay.area.halfSize), ctx);
  }
}

void buildLevel(bl::Engine& engine, bl::Object& root, const LevelFile& file, const CityModel& city,
                bl::LoadContext& ctx) {
  bl::Object* level = engine.createObject("Level" + std::to_string(file.level), &root.transform(), false);
  auto* content = level->addComponent<LevelContent>();
  content->levelNum = file.level;
  content->cutScene = file.cutScene;
  content->showObjcOnStart = file.showObjcOnStart;
  content->traffic = trafficKindName(file.traffic);
  content->trafficDensity = file.trafficDensity;
  content->gauges = file.gauges;
  content->hazards = file.hazards;
  placeStart(engine, *level, file, city);
  placeRoute(engine, *level, file, city, ctx);
  placeSpots(engine, *level, file, city, ctx);
  buildParkingSpot(engine, *level, file, city);
  buildLevelFuel(engine, *level, file, city, ctx);
  buildLevelHazards(engine, *level, file, city, ctx);
}

void generateLevels(bl::Object& target, const nlohmann::json& params, bl::LoadContext& ctx) {
  std::string cityName = "City";
  int count = LevelsData::kLevelCount;
  // A bad or unknown parameter is reported and the default stays: a count of 120 leaves
  // kLevelCount in force. The type is tested before get, which would throw on a wrong one.
  for (auto it = params.begin(); it != params.end(); ++it) {
    if (it.key() == "city" && it->is_string()) {
      cityName = it->get<std::string>();
    } else if (it.key() == "count" && it->is_number_integer() && it->get<int>() >= 1 &&
               it->get<int>() <= 99) {
      count = it->get<int>();
    } else {
      ctx.error("levels: bad parameter '" + it.key() + "' (\"city\": a root's name, \"count\": 1 to 99)");
    }
  }
  const CityModel* city = cityNamed(ctx.engine(), cityName);
  if (!city) {
    ctx.error("levels: no city root named '" + cityName + "' built before the levels");
    return;
  }
  const std::filesystem::path folder = std::filesystem::path(bl::assetsFolder()) / "levels";
  for (int n = 1; n <= count; ++n) {
    std::vector<bl::LoadError> errors;
    const std::string path = (folder / levelFileName(n)).generic_string();
    auto file = loadLevelFile(path, errors);
    for (const bl::LoadError& e : errors) ctx.error("levels: " + e.describe());
    // The loader does not compare the number inside with the one in the file name, so that is done
    // here: level03.json saying 4 gives an error and an empty Level3.
    if (file && file->level != n) ctx.error("levels: " + path + " says level " + std::to_string(file->level));
    // A broken level still gets its child, so the other levels keep their places.
    if (!file || file->level != n) {
      ctx.engine().createObject("Level" + std::to_string(n), &target.transform(), false);
      continue;
    }
    buildLevel(ctx.engine(), target, *file, *city, ctx);
  }
}

}  // namespace

// Has to run before a scene that names the "levels" generator is loaded.
void registerLevelContent(bl::Engine& engine) {
  engine.types().add<LevelContent>("LevelContent");
  engine.templates().addGenerator("levels", generateLevels);
}

}  // namespace busline
