#include <string>

#include "content/city/city_content.h"
#include "content/city/city_mesh_parts.h"
#include "content/city/city_model.h"
#include "content/city/city_names.h"
#include "content/levels/level_file.h"
#include "hazards/crossing_places.h"
#include "hazards/hazard_parts.h"
#include "hazards/road_walker_script.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"

namespace busline {

namespace {

constexpr size_t kAnimalCrossings = 2;
constexpr int kAnimalsPerCrossing = 2;
// m beyond the carriageway: a cow standing across the verge keeps its whole length off the road.
constexpr float kAnimalOffRoad = 3;
constexpr bl::Vec3 kCowBody{1.0f, 1.6f, 2.4f};  // m, as the farm's own cows
constexpr float kCowMass = 600;                 // kg

bl::Object* animalCow(bl::Engine& engine, bl::Object& parent, int number) {
  bl::MeshBuilder mesh;
  addAnimalMesh(mesh, AnimalKind::Cow);
  bl::Object* cow = hazardPaintedPart(engine, "Cow " + std::to_string(number), parent, mesh);
  // Moved by its script, never pushed: a kinematic body carries the collider along.
  auto* body = cow->addComponent<bl::RigidBody>();
  body->setMass(kCowMass);
  body->setKinematic(true);
  body->setUseGravity(false);
  // The crash detection knows an animal by its collider's tag; the animal is the collider's parent.
  bl::Object* hit = engine.createObject("Body", &cow->transform());
  hit->setTag(kAnimalTag);
  auto* box = hit->addComponent<bl::BoxCollider>();
  box->setCenter({0, 0.9f, 0});
  box->setSize(kCowBody);
  return cow;
}

}  // namespace

void buildAnimalHazard(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city,
                       bl::LoadContext&) {
  const bl::Vec2 start = bl::xz(hazardStartPosition(file, city));
  const auto places = crossingPlacesOnRoute(city, level, start, kAnimalCrossings,
                                            [](RoadKind k) { return k == RoadKind::Country; });
  // A level whose drive stays in town still plays, only without its animals.
  if (places.empty()) {
    engine.log().info("hazards: level " + std::to_string(file.level) +
                      ": its route never takes the country road, so no animals cross it");
    return;
  }
  bl::Object* group = engine.createObject("Animals", &level.transform());
  const float roadY = city.start.position.y;
  int number = 0;
  for (const CrossingPlace& place : places) {
    for (int k = 0; k < kAnimalsPerCrossing; ++k) {
      // Side by side along the road, a few metres apart, from opposite verges.
      const float side = k % 2 == 0 ? -1.0f : 1.0f;
      const bl::Vec2 shift =
          bl::Vec2{-place.across.y, place.across.x} * (static_cast<float>(k) * 5.0f - 2.5f);
      bl::Object* cow = animalCow(engine, *group, ++number);
      auto* walker = cow->addComponent<RoadWalkerScript>();
      walker->sideA = bl::fromXZ(crossingSide(place, side, kAnimalOffRoad) + shift, roadY);
      walker->sideB = bl::fromXZ(crossingSide(place, -side, kAnimalOffRoad) + shift, roadY);
      walker->startDistance = 70;
      walker->clearDistance = 40;
      walker->walkSpeed = 0.9f;
      walker->hurrySpeed = 3.5f;
      walker->pauseSeconds = 6;
      walker->firstPause = 2.0f + 3.0f * static_cast<float>(k);
      cow->transform().setPosition(walker->sideA);
    }
  }
}

}  // namespace busline
