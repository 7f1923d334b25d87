#include "content/bus/bus_materials.h"
#include "content/city/city_geometry.h"
#include "content/city/city_model.h"
#include "content/city/city_names.h"
#include "content/levels/level_file.h"
#include "hazards/hazard_parts.h"
#include "hazards/police_backup_time_script.h"
#include "hazards/police_shooting_script.h"
#include "hazards/police_siren_lights_script.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"

namespace busline {

namespace {

constexpr float kPoliceCarBehind = 16;                // m behind the bus's start
constexpr float kPoliceOfficerAside = 2.6f;           // m beside the car
constexpr bl::Vec3 kPoliceViewOffset{-9, 6, -14};     // m from the car, in the car's axes
constexpr bl::Vec3 kPoliceCarSize{1.9f, 1.5f, 4.6f};  // m

// A lamp of the light bar: its own lit object, so the siren can switch it.
bl::Object* policeLamp(bl::Engine& engine, const char* name, bl::Object& car, float x, bl::Color color) {
  bl::MeshBuilder mesh;
  mesh.setColor(color);
  mesh.addBox({0, 0, 0}, {0.5f, 0.16f, 0.28f});
  bl::Object* lamp = engine.createObject(name, &car.transform());
  lamp->transform().setLocalPosition({x, kPoliceCarSize.y + 0.1f, -0.2f});
  auto* r = lamp->addComponent<bl::MeshRenderer>();
  r->setMesh(mesh.build());
  r->setSharedMaterial(busMaterials(engine).lamp);
  return lamp;
}

}  // namespace

bl::Object* hazardPoliceCar(bl::Engine& engine, bl::Object& parent, bl::Vec3 at, float heading) {
  bl::MeshBuilder mesh;
  mesh.setColor({0.93f, 0.94f, 0.96f, 1});
  mesh.addBox({0, 0.55f, 0}, {kPoliceCarSize.x, 0.7f, kPoliceCarSize.z});
  mesh.setColor({0.1f, 0.16f, 0.42f, 1});
  mesh.addBox({0, 0.62f, 0}, {kPoliceCarSize.x + 0.02f, 0.22f, kPoliceCarSize.z * 0.6f});
  mesh.setColor({0.12f, 0.13f, 0.16f, 1});
  mesh.addBox({0, 1.15f, -0.2f}, {kPoliceCarSize.x - 0.2f, 0.6f, 2.3f});
  for (float x : {-0.8f, 0.8f}) {
    for (float z : {-1.45f, 1.45f}) mesh.addBox({x, 0.32f, z}, {0.3f, 0.64f, 0.64f});
  }
  bl::Object* car = hazardPaintedPart(engine, "Police Car", parent, mesh);
  car->setTag(kHarmlessTag);
  car->transform().setPosition(at);
  car->transform().setEulerAngles({0, heading, 0});
  auto* box = car->addComponent<bl::BoxCollider>();
  box->setCenter({0, kPoliceCarSize.y * 0.5f, 0});
  box->setSize(kPoliceCarSize);
  auto* siren = car->addComponent<PoliceSirenLightsScript>();
  siren->redLight = policeLamp(engine, "RedLight", *car, -0.3f, {1, 0.08f, 0.05f, 1});
  siren->blueLight = policeLamp(engine, "BlueLight", *car, 0.3f, {0.1f, 0.3f, 1, 1});
  siren->blueLight->setActive(false);
  return car;
}

void buildPoliceHazard(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city,
                       bl::LoadContext& ctx) {
  bl::Object* police = engine.createObject("Police", &level.transform());
  const bl::Vec3 start = hazardStartPosition(file, city);
  const float heading = hazardStartHeading(file, city);
  const bl::Vec3 forward = bl::fromXZ(headingVector(heading));
  bl::Object* car = hazardPoliceCar(engine, *police, start - forward * kPoliceCarBehind, heading);
  const bl::Transform& carPose = car->transform();
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -kPoliceOfficerAside : kPoliceOfficerAside;
    bl::Object* officer =
        hazardShooter(engine, PersonKind::Policeman, static_cast<uint32_t>(file.level * 7 + side), *police,
                      carPose.transformPoint({x, 0, 1.2f}), heading);
    officer->setTag(kHarmlessTag);
    officer->addComponent<PoliceShootingScript>();
  }

  bl::Object* backup = engine.createObject("PoliceBackup", &police->transform());
  auto* script = backup->addComponent<PoliceBackupTimeScript>();
  script->cam =
      hazardViewCamera(engine, "Police View Camera", *police, carPose.transformPoint(kPoliceViewOffset),
                       carPose.position() + bl::Vec3{0, 1, 0});
  hazardWireComponent(ctx, kHazardCountdownTextPath, script->timerText);
  hazardWireObject(ctx, kHazardHudPath, script->gameplayUI);
  hazardWireObject(ctx, kHazardFailedPath, script->levelFailedDialog);
}

}  // namespace busline
