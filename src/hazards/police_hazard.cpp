/*
 * Parks a police car behind the bus's start, puts an officer on each side and sets up the back-up
 * countdown with its cut-away camera. Everything is placed relative to the car, so the car is
 * posed first and the officers and camera are derived from its transform. The countdown's text and
 * screens belong to the scene and are wired by deferred path.
 */
#include "content/cars/car_models.h"
#include "content/cars/car_templates.h"
#include "content/city/city_geometry.h"
#include "content/city/city_model.h"
#include "content/city/city_names.h"
#include "content/levels/level_file.h"
#include "hazards/hazard_parts.h"
#include "hazards/police_backup_time_script.h"
#include "hazards/police_shooting_script.h"
#include "hazards/police_siren_lights_script.h"

namespace busline {

namespace {

constexpr float kPoliceCarBehind = 16;             // m behind the bus's start
constexpr float kPoliceOfficerAside = 2.6f;        // m beside the car
constexpr bl::Vec3 kPoliceViewOffset{-9, 6, -14};  // m from the car, in the car's axes

}  // namespace

// A traffic police car parked, its red and blue roof lamps taking turns.
bl::Object* hazardPoliceCar(bl::Engine& engine, bl::Object& parent, bl::Vec3 at, float heading) {
  bl::Object* car = buildParkedCar(engine, policeCarModel(), parent, kHarmlessTag);
  car->setName("Police Car");
  car->transform().setPosition(at);
  car->transform().setEulerAngles({0, heading, 0});
  auto* siren = car->addComponent<PoliceSirenLightsScript>();
  // Gives null when the car model has no lamp of that name; the siren script checks each lamp
  // before using it.
  auto lamp = [&](const char* name) {
    bl::Transform* t = car->transform().find(name);
    return t ? &t->object() : nullptr;
  };
  siren->redLight = lamp(kRedLampName);
  siren->blueLight = lamp(kBlueLampName);
  // The script flips both lamps together, so they alternate only if they start in opposite states.
  if (siren->blueLight) siren->blueLight->setActive(false);
  return car;
}

void buildPoliceHazard(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city,
                       bl::LoadContext& ctx) {
  bl::Object* police = engine.createObject("Police", &level.transform());
  const bl::Vec3 start = hazardStartPosition(file, city);
  const float heading = hazardStartHeading(file, city);
  const bl::Vec3 forward = bl::fromXZ(headingVector(heading));
  // Heading 0 points along +z, so the car then stands at the start's z minus 16.
  bl::Object* car = hazardPoliceCar(engine, *police, start - forward * kPoliceCarBehind, heading);
  const bl::Transform& carPose = car->transform();
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -kPoliceOfficerAside : kPoliceOfficerAside;
    // Seven seeds per level keep officers of different levels apart: level 3 uses 21 and 22, level
    // 4 uses 28 and 29.
    bl::Object* officer =
        hazardShooter(engine, PersonKind::Policeman, static_cast<uint32_t>(file.level * 7 + side), *police,
                      carPose.transformPoint({x, 0, 1.2f}), heading);
    officer->setTag(kHarmlessTag);
    officer->addComponent<PoliceShootingScript>();
  }

  bl::Object* backup = engine.createObject("PoliceBackup", &police->transform());
  auto* script = backup->addComponent<PoliceBackupTimeScript>();
  // Looks from the offset in the car's axes at a point 1 m above the car's origin, so the view
  // turns with the start heading.
  script->cam =
      hazardViewCamera(engine, "Police View Camera", *police, carPose.transformPoint(kPoliceViewOffset),
                       carPose.position() + bl::Vec3{0, 1, 0});
  // The text component is looked up when the path resolves, and an object without one is reported
  // as a load error.
  hazardWireComponent(ctx, kHazardCountdownTextPath, script->timerText);
  hazardWireObject(ctx, kHazardHudPath, script->gameplayUI);
  hazardWireObject(ctx, kHazardFailedPath, script->levelFailedDialog);
}

}  // namespace busline
