/*
 * Posts soldiers at the city's military checkpoint, one for each soldier spot, turned towards the
 * road and with a solid box for the bus to hit. The spots come from the city model, so the level
 * file only supplies the number named in the error. With no spots it reports that and leaves
 * before creating the group.
 */
#include <string>

#include "content/city/city_geometry.h"
#include "content/city/city_model.h"
#include "content/city/landmarks.h"
#include "content/levels/level_file.h"
#include "content/people/person_builder.h"
#include "hazards/hazard_parts.h"
#include "platform/physics/box_collider.h"

namespace busline {

namespace {

constexpr bl::Vec3 kSoldierBody{0.6f, 1.85f, 0.45f};  // m: the solid the bus runs into

}  // namespace

void buildSoldierHazard(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city,
                        bl::LoadContext& ctx) {
  const Checkpoint& checkpoint = city.landmarks.checkpoint;
  if (checkpoint.soldierSpots.empty()) {
    ctx.error("hazards: level " + std::to_string(file.level) +
              ": the city's military checkpoint has no soldier spots");
    return;
  }
  bl::Object* group = engine.createObject("Soldiers", &level.transform());
  // The spots are flat points, so all the soldiers take the height of the city's start position.
  const float roadY = city.start.position.y;
  for (size_t k = 0; k < checkpoint.soldierSpots.size(); ++k) {
    const bl::Vec2 spot = checkpoint.soldierSpots[k];
    bl::Object* soldier = makePerson(engine, PersonKind::Soldier, static_cast<uint32_t>(k + 1), group);
    soldier->transform().setPosition(bl::fromXZ(spot, roadY));
    // Facing the road they guard.
    const bl::Vec2 along = headingVector(checkpoint.heading);
    // The point on the road's centre line level with the soldier. With the centre at (0, 0), the
    // road along (0, 1) and a spot at (5, 3), it is (0, 3), so the soldier faces (-5, 0), straight
    // across.
    const bl::Vec2 onRoad = checkpoint.center + along * bl::dot(spot - checkpoint.center, along);
    soldier->transform().setEulerAngles({0, headingOf(onRoad - spot), 0});
    // A solid whose name tells the crash detection what was hit; the soldier above it falls.
    bl::Object* body = engine.createObject(soldier->name() + " Body", &soldier->transform());
    auto* box = body->addComponent<bl::BoxCollider>();
    // Raised by half its height, so that the box stands on the soldier's origin and reaches up to
    // 1.85 m.
    box->setCenter({0, kSoldierBody.y * 0.5f, 0});
    box->setSize(kSoldierBody);
    soldier->setActive(true);
  }
}

}  // namespace busline
