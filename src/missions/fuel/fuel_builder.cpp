/*
 * Adds fuel to a level while it is loading. It picks one of two tanks, depending on whether the
 * level has fuel spots, then turns each fuel spot into a working bay that holds a pointer to that
 * tank. Parts inside the level are linked directly, while canvas and input objects are linked by
 * path through deferred references, since they may not exist yet. The tank is therefore made
 * before the bays, and the components must stay alive until the references are resolved.
 */
#include "missions/fuel/fuel_builder.h"

#include <algorithm>
#include <string>

#include "content/bus/bus_materials.h"
#include "content/city/city_model.h"
#include "content/levels/level_file.h"
#include "missions/fuel/fuel_gauge_panel.h"
#include "missions/fuel/fuel_script.h"
#include "missions/fuel/fuel_spot_collider.h"
#include "missions/fuel/vehicle_fuel_script.h"
#include "missions/parking/spot_group.h"
#include "platform/core/engine.h"
#include "platform/core/load_context.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "state/levels_data.h"

namespace busline {

namespace {

constexpr const char* kFuelGaugePath = "/Canvas/HUD/Gauges/FuelGauge";
constexpr const char* kSpotSignsPath = "/Canvas/SpotSigns";
constexpr bl::Vec3 kFuelCameraAt{9, 4.5f, -6};  // m from the bay's centre, in the bay's own axes

// Sets `field` to the scene object at `path` once the whole scene is built.
void fuelWireObject(bl::LoadContext& ctx, const std::string& path, bl::Ref<bl::Object>& field) {
  // The callback holds a reference to the field itself, not a copy, so the component that owns the
  // field must still exist when the path is resolved.
  ctx.deferReference(path, [&field](bl::Object& o, const std::string&, bl::LoadContext&) { field = &o; });
}

template <class T>
void fuelWireComponent(bl::LoadContext& ctx, const std::string& path, bl::Ref<T>& field) {
  // The path is captured by value because callers pass temporary strings. An object without a T
  // leaves the field empty and reports an error.
  ctx.deferReference(path, [&field, path](bl::Object& o, const std::string&, bl::LoadContext& c) {
    field = o.getComponent<T>();
    if (!field) c.error("fuel: '" + path + "' has no component the fuel needs");
  });
}

FuelScript* fuelAddTimedTank(bl::Object& fuel, bl::LoadContext& ctx) {
  auto* tank = fuel.addComponent<FuelScript>();
  fuelWireComponent(ctx, std::string(kFuelGaugePath) + "/Fill", tank->fuelBar);
  fuelWireObject(ctx, std::string(kFuelGaugePath) + "/LowFuel", tank->lowFuel);
  fuelWireObject(ctx, "/Canvas/LevelFailed", tank->leveFailedDialog);
  // This tank does not show the gauge itself, so a FuelGaugePanel on the same object switches it
  // with the level.
  fuelWireObject(ctx, kFuelGaugePath, fuel.addComponent<FuelGaugePanel>()->panel);
  return tank;
}

void fuelAddDrivenTank(bl::Object& fuel, const LevelFile& file, bl::LoadContext& ctx) {
  auto* tank = fuel.addComponent<VehicleFuelScript>();
  // Level numbers start at 1 and the time table at 0, so level 1 reads entry 0.
  tank->totalTime = LevelsData().GetLevelBestTime(file.level - 1);
  fuelWireComponent(ctx, std::string(kFuelGaugePath) + "/Fill", tank->fuelImage);
  fuelWireObject(ctx, "/Canvas/LevelFailed", tank->levelFailedDialog);
}

// Must give the same name as the spot markers under "Spots", because both the bay and the link to
// its successor are found by it.
std::string fuelSpotGroupName(const LevelSpot& spot) {
  return std::string(spotKindName(spot.kind)) + " " + spot.destination;
}

void fuelBuildBay(bl::Engine& engine, bl::Object& level, const LevelFile& file, size_t index,
                  const CityModel& city, FuelScript* tank, bl::LoadContext& ctx) {
  const LevelSpot& s = file.spots[index];
  const Destination* destination = findDestination(city, s.destination);
  bl::Transform* group = level.transform().find("Spots/" + fuelSpotGroupName(s));
  if (!destination || !group) {
    ctx.error("levels: level " + std::to_string(file.level) + ": no bay for the fuel spot at '" +
              s.destination + "'");
    return;
  }
  // A destination without pumps of its own is refuelled in its ordinary bay.
  const Bay& bay = destination->hasFuelBay ? destination->fuelBay : destination->bay;
  bl::Object* spot =
      buildBayParts(engine, group->object(), {group->position(), bay.area.heading, bay.area.halfSize});
  group->object().addComponent<SpotGroupScript>();

  bl::Object* camera = engine.createObject("SpotCamera", group, false);
  camera->transform().setLocalPosition(kFuelCameraAt);
  // Looking along the negated offset, (-9, -4.5, 6), aims the camera back at the bay's centre.
  camera->transform().setLocalRotation(bl::lookRotation(-kFuelCameraAt));
  camera->addComponent<bl::Camera>()->depth = 1;

  auto* bayScript = spot->addComponent<FuelSpotCollider>();
  bayScript->fuelScript = tank;
  bayScript->spotCam = camera;
  bayScript->busGlass = busMaterials(engine).glass;
  bayScript->objText = s.objText;
  bayScript->repositionPoint = &group->find("RepositionPoint")->object();
  bayScript->isDirectionEnabled = s.directionTest;
  // The first spot waits for the route to end before it accepts the bus. Later spots start
  // enabled, as they are kept switched off until their turn.
  bayScript->enableCheckPoints = index == 0;
  // The successor may be a spot of another kind, since its name is built from its own kind. The
  // last spot keeps nextPickSpot empty.
  if (index + 1 < file.spots.size()) {
    if (bl::Transform* next = level.transform().find("Spots/" + fuelSpotGroupName(file.spots[index + 1])))
      bayScript->nextPickSpot = &next->object();
  }
  fuelWireObject(ctx, "/InputManager/Controls", bayScript->controlsUI);
  fuelWireObject(ctx, "/Canvas/HUD", bayScript->gamePlayUI);
  fuelWireComponent(ctx, std::string(kSpotSignsPath) + "/ParkingFillerBg/ParkingFiller",
                    bayScript->parkingFiller);
  fuelWireObject(ctx, std::string(kSpotSignsPath) + "/ParkingFillerBg", bayScript->parkingFillerBg);
  fuelWireObject(ctx, std::string(kSpotSignsPath) + "/CautionTextImage", bayScript->caution);
  fuelWireObject(ctx, std::string(kSpotSignsPath) + "/TurnAroundTextImage", bayScript->turnAround);
  fuelWireComponent(ctx, "/Canvas/ObjectiveDialog", bayScript->objDialog);
  fuelWireObject(ctx, "/Canvas/Sheet", bayScript->sheet);
}

}  // namespace

void buildLevelFuel(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city,
                    bl::LoadContext& ctx) {
  const bool gauge = std::find(file.gauges.begin(), file.gauges.end(), "fuel") != file.gauges.end();
  // A fuel spot is enough to get a tank, even if the level does not list the "fuel" gauge.
  const bool bays = std::any_of(file.spots.begin(), file.spots.end(),
                                [](const LevelSpot& s) { return s.kind == SpotKind::Fuel; });
  if (!gauge && !bays) return;
  bl::Object* fuel = engine.createObject("Fuel", &level.transform());
  FuelScript* tank = nullptr;
  if (bays) {
    tank = fuelAddTimedTank(*fuel, ctx);
  } else {
    fuelAddDrivenTank(*fuel, file, ctx);
  }
  // The index runs over all spots, not just fuel ones, because the bay needs its place in the
  // level's order. With the driven tank no spot matches, so the null tank is never handed on.
  for (size_t i = 0; i < file.spots.size(); ++i) {
    if (file.spots[i].kind == SpotKind::Fuel) fuelBuildBay(engine, level, file, i, city, tank, ctx);
  }
}

}  // namespace busline
