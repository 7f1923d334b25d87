#include <string>

#include "content/city/city_geometry.h"
#include "content/city/city_model.h"
#include "content/city/city_names.h"
#include "content/levels/level_file.h"
#include "content/people/person_builder.h"
#include "hazards/crossing_places.h"
#include "hazards/hazard_parts.h"
#include "hazards/road_walker_script.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"

namespace busline {

namespace {

constexpr size_t kPedestrianCrossings = 2;
constexpr float kPedestrianOffRoad = 1.5f;  // m beyond the kerb, where a civilian waits
// What the autopilot's rays see, inside the civilian's own trigger (widened to this radius), so that
// a bus driven at one touches the trigger before the solid can stop it.
constexpr bl::Vec3 kPedestrianBlocker{0.5f, 1.9f, 0.4f};  // m
constexpr float kPedestrianTriggerRadius = 0.45f;         // m
constexpr float kPedestrianStripe = 0.6f;                 // m, width of a crossing's stripe

// Stripes across the carriageway, so that a driver sees where people may cross.
void pedestrianStripes(bl::Engine& engine, bl::Object& parent, const CrossingPlace& place, float roadY) {
  bl::MeshBuilder mesh;
  mesh.setColor({0.92f, 0.92f, 0.88f, 1});
  for (float x = -place.halfWidth + kPedestrianStripe; x < place.halfWidth; x += 2 * kPedestrianStripe)
    mesh.addBox({x, 0.01f, 0}, {kPedestrianStripe, 0.02f, 3.0f});
  bl::Object* stripes = hazardPaintedPart(engine, "Crossing", parent, mesh);
  stripes->transform().setPosition(bl::fromXZ(place.center, roadY));
  // Its x runs across the road, its z along it.
  stripes->transform().setEulerAngles({0, headingOf({-place.across.y, place.across.x}), 0});
}

}  // namespace

void buildPedestrianHazard(bl::Engine& engine, bl::Object& level, const LevelFile& file,
                           const CityModel& city, bl::LoadContext&) {
  const bl::Vec2 start = bl::xz(hazardStartPosition(file, city));
  const auto places = crossingPlacesOnRoute(city, level, start, kPedestrianCrossings, [](RoadKind k) {
    return k == RoadKind::Street || k == RoadKind::Avenue;
  });
  // A level whose drive has no street to cross still plays, only without its civilians.
  if (places.empty()) {
    engine.log().info("hazards: level " + std::to_string(file.level) +
                      ": its route has no straight street long enough for a crossing");
    return;
  }
  bl::Object* group = engine.createObject("Civilians", &level.transform());
  const float roadY = city.start.position.y;
  uint32_t seed = 0;
  for (const CrossingPlace& place : places) {
    pedestrianStripes(engine, *group, place, roadY);
    // One walker setting off from each side, not in step.
    for (float side : {-1.0f, 1.0f}) {
      bl::Object* civilian = makePerson(engine, PersonKind::Civilian, ++seed, group);
      if (auto* capsule = civilian->getComponent<bl::CapsuleCollider>())
        capsule->setRadius(kPedestrianTriggerRadius);
      bl::Object* blocker = engine.createObject("Blocker", &civilian->transform());
      blocker->setTag(kHarmlessTag);
      auto* box = blocker->addComponent<bl::BoxCollider>();
      box->setCenter({0, kPedestrianBlocker.y * 0.5f, 0});
      box->setSize(kPedestrianBlocker);
      auto* walker = civilian->addComponent<RoadWalkerScript>();
      walker->sideA = bl::fromXZ(crossingSide(place, side, kPedestrianOffRoad), roadY);
      walker->sideB = bl::fromXZ(crossingSide(place, -side, kPedestrianOffRoad), roadY);
      walker->firstPause = side < 0 ? 1.0f : 4.5f;
      civilian->transform().setPosition(walker->sideA);
      civilian->setActive(true);
    }
  }
}

}  // namespace busline
