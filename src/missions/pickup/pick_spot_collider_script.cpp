/*
 * Runs a pick-up bay from the first wheel entering to the next objective. Trigger events keep the
 * set of wheels inside and raise the fill flag; the frame update turns that flag into progress
 * and, once full, hands over to a timed sequence that runs the boarding. From then on isOnSpot
 * stays set, so the pick-up cannot start twice. The sequence ends by switching off the pick-up
 * group that contains this object.
 */
#include "missions/pickup/pick_spot_collider_script.h"

#include <algorithm>

#include "missions/objective_dialog_script.h"
#include "missions/pickup/passengers_walk_in_script.h"
#include "missions/pickup/walker_motion.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/sprite_renderer.h"
#include "state/constants.h"

namespace busline {

namespace {

constexpr float kTakeOverDelay = 0.6f;     // s from a full bar to the bus standing on the bay
constexpr float kSheetSwitchDelay = 0.1f;  // s for the cover to come up before the walkers appear
constexpr float kWalkInSeconds = 3;        // s the passengers get to board
constexpr float kNoWalkersSeconds = 1;     // s the open door is shown when nobody boards
constexpr float kSheetDialogDelay = 2;     // s the dialog waits for the cover's fade

}  // namespace

// The pick-up spot builder looks up several of these fields by their string, so a name changed
// here must be changed there as well.
void PickSpotColliderScript::describe(bl::TypeBuilder<PickSpotColliderScript>& t) {
  t.field("gameplayUI", &PickSpotColliderScript::gameplayUI)
      .field("parkingFiller", &PickSpotColliderScript::parkingFiller)
      .field("parkingFillerBg", &PickSpotColliderScript::parkingFillerBg)
      .field("caution", &PickSpotColliderScript::caution)
      .field("turnAround", &PickSpotColliderScript::turnAround)
      .field("spotCam", &PickSpotColliderScript::spotCam)
      .field("busDoor", &PickSpotColliderScript::busDoor)
      .field("busGlass", &PickSpotColliderScript::busGlass)
      .field("objDialog", &PickSpotColliderScript::objDialog)
      .field("objText", &PickSpotColliderScript::objText)
      .field("passengersWalkInScript", &PickSpotColliderScript::passengersWalkInScript)
      .field("repositionPoint", &PickSpotColliderScript::repositionPoint)
      .field("isDirectionEnabled", &PickSpotColliderScript::isDirectionEnabled)
      .field("enableCheckPoints", &PickSpotColliderScript::enableCheckPoints)
      .field("nextPickSpot", &PickSpotColliderScript::nextPickSpot)
      .field("sheet", &PickSpotColliderScript::sheet)
      .readout("wheelColliderCount", [](const PickSpotColliderScript& s) { return s.wheelCount(); })
      .readout("fillSprite", [](const PickSpotColliderScript& s) { return s.fillSprite; })
      .readout("isEnabled", [](const PickSpotColliderScript& s) { return s.isEnabled; })
      .readout("isOnSpot", [](const PickSpotColliderScript& s) { return s.isOnSpot; })
      .readout("fillAmount", [](const PickSpotColliderScript& s) { return s.fill_; })
      .message("EnableParkingSpot", &PickSpotColliderScript::EnableParkingSpot);
}

void PickSpotColliderScript::onCreate() {
  applyMarkerLook();
}

void PickSpotColliderScript::onFirstFrame() {
  // This overwrites the flag, so with enableCheckPoints set, an EnableParkingSpot message counts
  // only if it comes after the first frame.
  isEnabled = !enableCheckPoints;
  show(nextPickSpot, false);
}

// Easy mode shows the bay's sprites only inside the masks; pro mode shows them everywhere, at full size.
void PickSpotColliderScript::applyMarkerLook() {
  bl::Object* parent = object().parent();
  bl::Transform* marker = parent ? parent->transform().find("UI Spot") : nullptr;
  if (!marker) return;
  const bool easy = Constants::easyModeSelected;
  if (!easy) marker->setLocalScale(bl::Vec3{1, 1, 1} * kProMarkerScale);
  for (bl::SpriteRenderer* r : marker->object().getComponentsInChildren<bl::SpriteRenderer>(true)) {
    r->maskInteraction =
        easy ? bl::SpriteMaskInteraction::VisibleInsideMask : bl::SpriteMaskInteraction::None;
  }
}

void PickSpotColliderScript::onTriggerEnter(bl::Collider& other) {
  bl::Object* bus = busOfWheel(other);
  if (!bus) return;
  if (!isEnabled) {
    show(caution, true);
    return;
  }
  // The builder turns this volume 180 degrees from the bay. For a bay at yaw 0 the volume is at
  // 180: a bus at yaw 0 differs by 180 and its wheels count, while one at yaw 180 differs by 0 and
  // is told to turn around. With isDirectionEnabled off, either way counts.
  const float d = yawDifference(transform().eulerAngles().y, bus->transform().eulerAngles().y);
  if (d > kWrongWayDegrees || !isDirectionEnabled) {
    wheels_.add(other);
  } else {
    show(turnAround, true);
  }
}

void PickSpotColliderScript::onTriggerStay(bl::Collider&) {
  // Without the isOnSpot test, wheels resting in the bay would bring the bar back during the
  // pick-up.
  if (wheels_.count() == SpotWheels::kWheels && !isOnSpot) {
    fillSprite = true;
    show(parkingFillerBg, true);
  }
}

void PickSpotColliderScript::onTriggerExit(bl::Collider& other) {
  if (!busOfWheel(other)) return;
  if (!isEnabled) {
    show(caution, false);
    return;
  }
  // One wheel leaving is enough to lose all progress; filling starts again from 0 when all four
  // are back inside.
  wheels_.remove(other);
  fillSprite = false;
  setFill(0);
  show(parkingFillerBg, false);
  show(turnAround, false);
}

void PickSpotColliderScript::everyFrame() {
  // Once the level is complete or failed the fill stays where it is and no pick-up can begin.
  if (isOnSpot || Constants::isLevelComplete || Constants::isLevelFail || !fillSprite) return;
  if (fill_ < 1) {
    // setFill clamps to 1, so the test above fails on the frame after the bar fills, and the
    // pick-up starts then.
    setFill(fill_ + kFillPerSecond * engine().time().deltaTime());
  } else {
    startPickUp();
  }
}

// The bar shows the fill; the spot keeps its own, so a bay without a bar still takes its time.
void PickSpotColliderScript::setFill(float amount) {
  fill_ = std::clamp(amount, 0.0f, 1.0f);
  if (parkingFiller) parkingFiller->setFillAmount(fill_);
}

void PickSpotColliderScript::startPickUp() {
  // Set first, so that neither the frame update nor a trigger event can start the filling again.
  isOnSpot = true;
  setFill(0);
  if (bl::Object* bus = engine().findWithTag("Car")) {
    // A kinematic body is no longer moved by forces, so the bus stays put until the sequence
    // places it.
    if (auto* body = bus->getComponent<bl::RigidBody>()) body->setKinematic(true);
  }
  if (bl::Object* group = object().parent()) {
    for (const char* name : {"Arrow", "UI Spot"}) {
      if (bl::Transform* t = group->transform().find(name)) t->object().setActive(false);
    }
  }
  for (const char* name : {"GamePlay", "Progressbar"}) {
    if (bl::Object* o = engine().find(name)) o->setActive(false);
  }
  startSequence(pickUpSequence());
}

bl::Sequence PickSpotColliderScript::pickUpSequence() {
  co_await bl::waitSeconds(kTakeOverDelay);
  // Looked up again because the bus may have changed or gone during the wait.
  bl::Object* bus = engine().findWithTag("Car");
  if (bus && repositionPoint) {
    const bl::Transform& at = repositionPoint->transform();
    // Only x and z come from the reposition point; the bus keeps its own height, so its wheels
    // stay at the level they had.
    bus->transform().setPosition({at.position().x, bus->transform().position().y, at.position().z});
    bus->transform().setEulerAngles(at.eulerAngles());
  }
  bl::Object* busDoorNow = door();
  // Square the queue to this bus's door before the spot camera shows it.
  if (passengersWalkInScript && busDoorNow) {
    lineUpAtDoor(passengersWalkInScript->object(), *busDoorNow, PassengersWalkInScript::kBoardedZ);
  }
  show(spotCam, true);
  Constants::ignoreCollision = true;
  show(gameplayUI, false);
  setFill(0);
  show(parkingFillerBg, false);
  darkenGlass();
  auto* tweens = engine().system<bl::TweenSystem>();
  if (tweens && busDoorNow)
    tweens->rotateLocal(busDoorNow, {0, kDoorOpenDegrees, 0}, kDoorSwingSeconds).setEase(bl::Ease::Linear);
  co_await bl::waitSeconds(kDoorSwingSeconds);

  if (passengersWalkInScript) {
    // A door set on the walk-in itself takes precedence; otherwise it gets the one opened here.
    if (!passengersWalkInScript->busDoor) passengersWalkInScript->busDoor = busDoorNow;
    // Hidden walkers are switched on behind the sheet, so they do not pop into view. The reference
    // is tested again after each wait because its object may be destroyed meanwhile.
    if (!passengersWalkInScript->object().activeSelf()) {
      show(sheet, true);
      co_await bl::waitSeconds(kSheetSwitchDelay);
      if (passengersWalkInScript) passengersWalkInScript->object().setActive(true);
    }
    if (passengersWalkInScript) passengersWalkInScript->WalkInPassengers();
    // At the walk-in's default 0.65 m/s these 3 s are about 1.95 m of walking; the sequence goes
    // on whether or not everyone has arrived.
    co_await bl::waitSeconds(kWalkInSeconds);
  } else {
    co_await bl::waitSeconds(kNoWalkersSeconds);
  }

  float delay = 0;
  if (sheet) {
    // The sheet may still be on from the step before the walk-in; switching it off first makes the
    // next call a real activation.
    sheet->setActive(false);
    sheet->setActive(true);
    delay = kSheetDialogDelay;
  }
  busDoorNow = door();
  // The walk-in may have queued its own closing; both turn the door to 0, and this one also covers
  // a stop where nobody boards.
  if (tweens && busDoorNow)
    tweens->rotateLocal(busDoorNow, {0, 0, 0}, kDoorSwingSeconds).setEase(bl::Ease::Linear);
  if (objDialog) {
    // The spot camera is left on and passed to the dialog along with the text and the delay.
    objDialog->ShowObjective(objText, spotCam, delay);
  } else {
    engine().log().error("PickSpotColliderScript '" + object().path() + "': no objective dialog for \"" +
                         objText + "\"");
  }
  show(nextPickSpot, true);
  restoreGlass();
  bl::Object* spotGroup = object().parent();
  // Kept last because this object is inside that group, and switching it off disables this
  // component too.
  if (bl::Object* pickUpGroup = spotGroup ? spotGroup->parent() : nullptr) pickUpGroup->setActive(false);
}

bl::Object* PickSpotColliderScript::door() {
  // A door assigned in the data wins; otherwise the "Car" bus is searched on each call, and the
  // result can be null.
  if (busDoor) return busDoor.get();
  bl::Object* bus = engine().findWithTag("Car");
  bl::Transform* t = bus ? bus->transform().find("Door") : nullptr;
  return t ? &t->object() : nullptr;
}

void PickSpotColliderScript::darkenGlass() {
  // Darkening twice would save black as the colour to restore.
  if (!busGlass || glassDarkened_) return;
  prevGlassColor = busGlass->color;
  busGlass->color = bl::Color::black();
  glassDarkened_ = true;
}

// The glass is shared by every bus: a pick-up cut short must not leave the windows black.
void PickSpotColliderScript::restoreGlass() {
  // The flag makes repeated calls harmless: the sequence, onDisable and onDestroy may all get
  // here, and only the first after darkening writes the colour.
  if (!busGlass || !glassDarkened_) return;
  busGlass->color = prevGlassColor;
  glassDarkened_ = false;
}

void PickSpotColliderScript::onDisable() {
  restoreGlass();
}
void PickSpotColliderScript::onDestroy() {
  restoreGlass();
}

void PickSpotColliderScript::show(const bl::Ref<bl::Object>& o, bool on) {
  // Empty references are skipped, so a bay works without the optional signs, camera or next spot.
  if (o) o->setActive(on);
}

}  // namespace busline
