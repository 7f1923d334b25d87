/*
 * Adds up frame time while at least one wheel is off the ground, and raises the "Animate" flag on
 * the rewind button once the time reaches the threshold. The first frame with the wheels down
 * again clears both. During a failed level or a rewind everything stands still, so the count
 * resumes from where it stopped.
 */
#include "vehicle/addons/vehicle_off_ground_script.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "state/constants.h"

namespace busline {

void VehicleOffGroundScript::onFirstFrame() {
  if (!rewindButton) rewindButton = engine().find(kRewindButtonName);
}

void VehicleOffGroundScript::everyFrame() {
  if (Constants::isLevelFail || Constants::isRewinding) return;
  bool anyUp = false;
  // A null wheel counts as grounded, and an empty list never starts the timer.
  for (const auto& wheel : wheels) anyUp |= wheel && !wheel->isGrounded();
  if (anyUp) {
    isOffGround_ = true;
    offGroundCount_ += engine().time().deltaTime();
    // Once, when the third whole second begins: a frame's time never skips it (frames are capped at 1/3 s).
    if (static_cast<int>(std::floor(offGroundCount_)) == kHintAfterSeconds && !hintShown_) setHint(true);
  } else if (isOffGround_) {
    // Clearing the flag makes this branch run once per landing, not on each grounded frame.
    isOffGround_ = false;
    offGroundCount_ = 0;
    setHint(false);
  }
}

// The state is recorded before the button is checked, so hintShown() reports the hint even when
// there is no button to animate.
void VehicleOffGroundScript::setHint(bool shown) {
  hintShown_ = shown;
  if (!rewindButton) return;
  if (auto* animator = rewindButton->getComponent<bl::Animator>()) animator->setBool("Animate", shown);
}

void VehicleOffGroundScript::describe(bl::TypeBuilder<VehicleOffGroundScript>& t) {
  t.field("rewindButton", &VehicleOffGroundScript::rewindButton);
  t.field("wheels", &VehicleOffGroundScript::wheels);
  t.readout("offGroundCount", [](const VehicleOffGroundScript& s) { return s.offGroundSeconds(); });
  t.readout("hintShown", [](const VehicleOffGroundScript& s) { return s.hintShown(); });
}

}  // namespace busline
