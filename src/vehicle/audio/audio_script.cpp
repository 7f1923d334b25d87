/*
 * Turns the speed and throttle of the CarControl on the same object into the pitch and volume of
 * the engine source, each held within its limits. The controller is looked up once, on the first
 * frame; physics steps before that change nothing.
 */
#include "vehicle/audio/audio_script.h"

#include <algorithm>

#include "platform/core/object.h"

namespace busline {

void AudioScript::onFirstFrame() {
  carController_ = object().getComponent<CarControl>();
}

void AudioScript::everyPhysicsStep() {
  if (!carController_ || !engineAudio) return;
  // std::clamp needs min <= max; limits set the wrong way round give the lower one.
  auto limit = [](float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); };
  // 68 km/h gives pitch 1; with the default limits, standing still gives 0.5 and 136 km/h is cut
  // from 2 to 1.6.
  engineAudio->pitch = limit(carController_->Speed / kSpeedAtPitchOne, minPitch, maxPitch);
  // Zero or negative input plays at minVolume, so the idling engine stays audible.
  engineAudio->volume = limit(carController_->motorInput, minVolume, maxVolume);
}

void AudioScript::describe(bl::TypeBuilder<AudioScript>& t) {
  t.field("engineAudio", &AudioScript::engineAudio);
  t.field("minPitch", &AudioScript::minPitch);
  t.field("maxPitch", &AudioScript::maxPitch);
  t.field("minVolume", &AudioScript::minVolume);
  t.field("maxVolume", &AudioScript::maxVolume);
}

}  // namespace busline
