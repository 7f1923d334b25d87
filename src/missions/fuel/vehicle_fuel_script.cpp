/*
 * Drains a tank frame by frame for as long as the drive goes on. The fuel level is not stored
 * here: the fill amount of the image is the tank, so SetFuelLeft() and the drain both work on it.
 * An empty image fails the level, and Constants::ignoreCollision ends the gauge's work.
 */
#include "missions/fuel/vehicle_fuel_script.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "state/constants.h"

namespace busline {

void VehicleFuelScript::describe(bl::TypeBuilder<VehicleFuelScript>& t) {
  t.field("fuelImage", &VehicleFuelScript::fuelImage)
      .field("totalTime", &VehicleFuelScript::totalTime)
      .field("levelFailedDialog", &VehicleFuelScript::levelFailedDialog)
      .readout("reduceFuel", [](const VehicleFuelScript& s) { return s.reduceFuel; })
      .readout("fillAmount",
               [](const VehicleFuelScript& s) { return s.fuelImage ? s.fuelImage->fillAmount() : 0.0f; })
      .message("StartFuelTimer", &VehicleFuelScript::StartFuelTimer)
      .message("SetFuelLeft", &VehicleFuelScript::SetFuelLeft);
}

void VehicleFuelScript::onFirstFrame() {
  showPanel(true);
  reduceFuel = true;
  if (!(totalTime > 0)) {
    // No drive time is no fuel: the level fails as if the tank ran dry, never a division by zero.
    engine().log().error("VehicleFuelScript on '" + object().path() + "': 'totalTime' is " +
                         std::to_string(totalTime) + " s; the tank is empty");
    if (fuelImage) fuelImage->setFillAmount(0);
  }
}

void VehicleFuelScript::StartFuelTimer() {
  reduceFuel = true;
}

void VehicleFuelScript::SetFuelLeft(float share) {
  // The negated range test also refuses NaN, which would otherwise end up in the fill amount.
  if (!(share >= 0 && share <= 1)) {
    engine().log().error("VehicleFuelScript on '" + object().path() + "': SetFuelLeft " +
                         std::to_string(share) + " is not a share of the tank (0 to 1)");
    return;
  }
  if (fuelImage) fuelImage->setFillAmount(share);
}

void VehicleFuelScript::everyFrame() {
  // Rewinding pauses the drain without ending it, as reduceFuel stays set.
  if (reduceFuel && !Constants::ignoreCollision && !Constants::isRewinding && !Constants::isLevelFail) {
    // Without an image the tank counts as empty, so the level fails on the first draining frame.
    const float left = fuelImage ? fuelImage->fillAmount() : 0;
    if (left > 0 && totalTime > 0) {
      // With a 60 s tank, a 0.06 s frame takes 0.001 of it. The clamp stops the last step at
      // exactly 0, and the next draining frame runs dry.
      fuelImage->setFillAmount(std::max(0.0f, left - engine().time().deltaTime() / totalTime));
      return;
    }
    runDry();
    return;
  }
  if (Constants::ignoreCollision) {
    reduceFuel = false;
    showPanel(false);
    // Switching the object off also ends these updates. StartFuelTimer() sets just the flag and
    // does not bring the object or panel back.
    object().setActive(false);
  }
}

void VehicleFuelScript::runDry() {
  // This flag blocks the drain condition from now on, so running dry happens once. The dialog
  // opens in the same frame.
  Constants::isLevelFail = true;
  reduceFuel = false;
  Constants::levelFailedText = "You ran out of fuel";
  if (levelFailedDialog) {
    levelFailedDialog->setActive(true);
  } else {
    engine().log().error("VehicleFuelScript on '" + object().path() + "': 'levelFailedDialog' is not set");
  }
}

void VehicleFuelScript::showPanel(bool on) {
  if (!fuelImage) return;
  // The panel is the parent of the fill image, so the image must sit directly under the gauge.
  if (bl::Object* panel = fuelImage->object().parent()) panel->setActive(on);
}

}  // namespace busline
