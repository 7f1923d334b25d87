/*
 * Refuels a bus that parks in the bay. Trigger events pass wheels to the BayCheck, whose fill is
 * advanced each frame; when it reports completion, a sequence takes the bus over, moves it to the
 * pump, refills the tank and announces the next objective. isEnabled_ and isOnSpot_ are handed to
 * the BayCheck to steer it. From the takeover on, the bus is kinematic until the dialog or
 * giveBusBack() releases it.
 */
#include "missions/fuel/fuel_spot_collider.h"

#include "missions/fuel/fuel_script.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "state/constants.h"

namespace busline {

namespace {

constexpr float kFuelTakeOverDelay = 0.6f;  // s from a full filler to the bus at the pump
constexpr float kFuelAtPumpWait = 0.5f;     // s at the pump before the fuel flows
constexpr float kFuelRefillWait = 2.5f;     // s of refuelling
constexpr float kFuelSheetDelay = 2;        // s the dialog waits for a replayed cover

}  // namespace

void FuelSpotCollider::describe(bl::TypeBuilder<FuelSpotCollider>& t) {
  t.field("controlsUI", &FuelSpotCollider::controlsUI)
      .field("gamePlayUI", &FuelSpotCollider::gamePlayUI)
      .field("fuelScript", &FuelSpotCollider::fuelScript)
      .field("parkingFiller", &FuelSpotCollider::parkingFiller)
      .field("parkingFillerBg", &FuelSpotCollider::parkingFillerBg)
      .field("caution", &FuelSpotCollider::caution)
      .field("turnAround", &FuelSpotCollider::turnAround)
      .field("spotCam", &FuelSpotCollider::spotCam)
      .field("busGlass", &FuelSpotCollider::busGlass)
      .field("objDialog", &FuelSpotCollider::objDialog)
      .field("objText", &FuelSpotCollider::objText)
      .field("repositionPoint", &FuelSpotCollider::repositionPoint)
      .field("isDirectionEnabled", &FuelSpotCollider::isDirectionEnabled)
      .field("enableCheckPoints", &FuelSpotCollider::enableCheckPoints)
      .field("nextPickSpot", &FuelSpotCollider::nextPickSpot)
      .field("sheet", &FuelSpotCollider::sheet)
      .field("fuel", &FuelSpotCollider::fuel)
      .field("inputManagerName", &FuelSpotCollider::inputManagerName)
      .readout("isEnabled", [](const FuelSpotCollider& s) { return s.isEnabled_; })
      .readout("isOnSpot", [](const FuelSpotCollider& s) { return s.isOnSpot_; })
      .readout("wheelColliderCount", [](const FuelSpotCollider& s) { return s.bay_.wheelCount(); })
      .readout("fillAmount", [](const FuelSpotCollider& s) { return s.bay_.fillAmount(); })
      .message("EnableParkingSpot", &FuelSpotCollider::EnableParkingSpot);
}

void FuelSpotCollider::onFirstFrame() {
  // A bay at the end of a checkpoint route starts closed and opens on the EnableParkingSpot
  // message.
  isEnabled_ = !enableCheckPoints;
  // Each bay hides its successor here and shows it after its own refuelling, so the spots come up
  // one after another.
  if (nextPickSpot) nextPickSpot->setActive(false);
  // The signs are shared with the bays after this one, which are switched off before they could hide them.
  showSign(parkingFillerBg, false);
  showSign(caution, false);
  showSign(turnAround, false);
}

void FuelSpotCollider::EnableParkingSpot() {
  isEnabled_ = true;
}

void FuelSpotCollider::onTriggerEnter(bl::Collider& other) {
  if (!busOfWheel(other)) return;
  bay_.wheelEntered(other, transform(), isEnabled_, isDirectionEnabled, signs());
}

void FuelSpotCollider::onTriggerStay(bl::Collider&) {
  bay_.somethingStays(isOnSpot_, signs());
}

void FuelSpotCollider::onTriggerExit(bl::Collider& other) {
  if (!busOfWheel(other)) return;
  bay_.wheelLeft(other, isEnabled_, signs());
  // Every wheel out after a refuelling: the bay may refuel again.
  if (isEnabled_ && bay_.wheelCount() == 0) isOnSpot_ = false;
}

void FuelSpotCollider::everyFrame() {
  if (bay_.fill(engine().time().deltaTime(), isOnSpot_, signs())) startRefuelling();
}

void FuelSpotCollider::startRefuelling() {
  // Set before the sequence starts and kept through all its waits, so the following frames pass it
  // to the BayCheck. It is cleared when the last wheel leaves.
  isOnSpot_ = true;
  bay_.resetFill(signs());
  bay_.stopFilling();
  if (bl::Object* bus = engine().findWithTag("Car")) {
    if (auto* body = bus->getComponent<bl::RigidBody>()) body->setKinematic(true);
  }
  if (bl::Object* marker = spotPart(transform(), "UI Spot")) marker->setActive(false);
  showSign(parkingFillerBg, false);
  startSequence(refuellingSequence());
}

bl::Sequence FuelSpotCollider::refuellingSequence() {
  // The tank is stopped before the first wait; otherwise it could run dry and fail the level while
  // the player has no control.
  if (fuelScript) fuelScript->Stop();
  co_await bl::waitSeconds(kFuelTakeOverDelay);
  // The bus is looked up again after the wait instead of keeping a pointer across it, since it may
  // be gone by then.
  if (bl::Object* bus = engine().findWithTag("Car"); bus && repositionPoint) {
    const bl::Vec3 at = repositionPoint->transform().position();
    // Only x and z come from the reposition point. The bus keeps its own height, so it is neither
    // sunk into the ground nor lifted by the marker.
    bus->transform().setPosition({at.x, bus->transform().position().y, at.z});
    bus->transform().setEulerAngles(repositionPoint->transform().eulerAngles());
    // The transform was moved directly, so the physics world is told before it works with the old
    // pose.
    if (auto* world = engine().system<bl::PhysicsWorld>()) world->syncTransforms();
  }
  if (spotCam) spotCam->setActive(true);
  Constants::ignoreCollision = true;
  if (controlsUI) controlsUI->setActive(false);
  bay_.resetFill(signs());
  showSign(parkingFillerBg, false);
  blackenGlass();
  co_await bl::waitSeconds(kFuelAtPumpWait);
  if (fuelScript) fuelScript->RefillFuel(fuel);
  // When this wait ends, 0.6 + 0.5 + 2.5 = 3.6 s have passed since the filler was full.
  co_await bl::waitSeconds(kFuelRefillWait);
  float dialogDelay = 0;
  if (sheet) {
    // Switching the sheet off first makes the next line a real activation even if it was already
    // on, which replays it. The dialog then waits 2 s; without a sheet it waits 0 s.
    sheet->setActive(false);
    sheet->setActive(true);
    dialogDelay = kFuelSheetDelay;
  }
  if (objDialog) {
    // On this path the bus stays kinematic and collisions stay ignored after the sequence ends,
    // until the player confirms the dialog.
    objDialog->ShowObjective(objText, spotCam, dialogDelay);
    if (nextPickSpot) nextPickSpot->setActive(true);
  } else {
    giveBusBack();
  }
  restoreGlass();
  if (spotCam) spotCam->setActive(false);
  if (controlsUI) controlsUI->setActive(true);
  if (gamePlayUI) gamePlayUI->setActive(true);
}

// Undoes the takeover: sounds back on, physics back in charge, input reset and collisions counted
// again.
void FuelSpotCollider::giveBusBack() {
  if (bl::Object* bus = engine().findWithTag("Car")) {
    bus->sendMessage("EnableSounds");
    if (auto* body = bus->getComponent<bl::RigidBody>()) body->setKinematic(false);
  }
  if (bl::Object* input = engine().find(inputManagerName)) input->sendMessage("Reset");
  Constants::ignoreCollision = false;
}

void FuelSpotCollider::blackenGlass() {
  // Blackening twice would save black as the previous colour and lose the real one, hence the
  // flag.
  if (!busGlass || glassBlackened_) return;
  prevGlassColor = busGlass->color;
  busGlass->color = bl::Color{0, 0, 0, 1};
  glassBlackened_ = true;
}

void FuelSpotCollider::restoreGlass() {
  if (!busGlass || !glassBlackened_) return;
  busGlass->color = prevGlassColor;
  glassBlackened_ = false;
}

void FuelSpotCollider::onDisable() {
  // The glass is shared by every bus: a refuelling cut short must not leave the windows black.
  restoreGlass();
}

// If onDisable has already run, the flag is clear and this does nothing.
void FuelSpotCollider::onDestroy() {
  restoreGlass();
}

}  // namespace busline
