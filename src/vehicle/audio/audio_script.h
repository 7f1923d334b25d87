#pragma once
// The engine's voice: every physics step the engine loop's pitch follows the
// bus speed and its volume the throttle. Sits on the bus next to CarControl.
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "vehicle/car_control.h"

namespace busline {

class AudioScript : public bl::Component {
 public:
  static constexpr float kSpeedAtPitchOne = 68;  // km/h

  bl::Ref<bl::AudioSource> engineAudio;
  float minPitch = 0.5f, maxPitch = 1.6f;    // playback speed factors
  float minVolume = 0.3f, maxVolume = 0.8f;  // 0..1

  void onFirstFrame() override;
  void everyPhysicsStep() override;

  static void describe(bl::TypeBuilder<AudioScript>& t);

 private:
  bl::Ref<CarControl> carController_;
};

}  // namespace busline
