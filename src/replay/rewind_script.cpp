/*
 * Holds the bus while a slider scrubs through the recorded poses, then hands play back. Enabling
 * the screen raises Constants::isRewinding, makes the bus kinematic and puts the slider at 0.
 * Slider changes pass through Rewind to the recording, and DoneRewinding releases the bus and
 * restarts sampling.
 */
#include "replay/rewind_script.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/rigid_body.h"
#include "state/constants.h"

namespace busline {

void RewindScript::describe(bl::TypeBuilder<RewindScript>& t) {
  t.field("recordingScript", &RewindScript::recordingScript)
      .field("timeSlider", &RewindScript::timeSlider)
      .field("gameUI", &RewindScript::gameUI)
      .field("mainCamera", &RewindScript::mainCamera)
      .message("Rewind", &RewindScript::Rewind)
      .message("DoneRewinding", &RewindScript::DoneRewinding)
      .message("StartRecording", &RewindScript::StartRecording);
}

void RewindScript::setSliderRange() {
  if (!timeSlider || !recordingScript) return;
  timeSlider->setMinValue(0);
  // Pose indices run from 0 to length - 1: 5 s at 10 samples a second is 50 poses, so the maximum
  // is 49. A length of 0 gives 0 instead of -1.
  timeSlider->setMaxValue(static_cast<float>(std::max(recordingScript->historyLength() - 1, 0)));
}

void RewindScript::onFirstFrame() {
  setSliderRange();
}

void RewindScript::setBusKinematic(bool kinematic) {
  if (bl::Object* bus = engine().findWithTag("Car")) {
    if (auto* body = bus->getComponent<bl::RigidBody>()) body->setKinematic(kinematic);
  }
}

void RewindScript::onEnable() {
  if (gameUI) gameUI->setActive(false);
  if (mainCamera) mainCamera->setActive(true);
  Constants::isRewinding = true;
  setBusKinematic(true);
  // Opened before its first frame: the range must be right before the slider is set.
  setSliderRange();
  if (timeSlider) timeSlider->setValue(0);
}

void RewindScript::Rewind(float sliderValue) {
  // Floored to a whole index, so a slider at 3.7 picks pose 3.
  if (recordingScript) recordingScript->Rewind(static_cast<int>(std::floor(sliderValue)));
}

void RewindScript::DoneRewinding() {
  Constants::isRewinding = false;
  if (gameUI) gameUI->setActive(true);
  object().setActive(false);
  setBusKinematic(false);
  // With this flag down, WatchVideoDialogScript::openLevelFailed opens nothing.
  if (Constants::isLevelFail) Constants::isLevelFail = false;
  StartRecording();
}

void RewindScript::StartRecording() {
  if (recordingScript) recordingScript->StartRecording();
}

}  // namespace busline
