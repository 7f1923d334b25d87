#pragma once
// A short random shake of a camera after a crash or a blast, started by the
// named message "ShakeCamera". The camera jumps about its rest position for
// `shakeDuration` seconds and stays where the last jump put it.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"

namespace busline {

class CameraShakeScript : public bl::Component {
 public:
  bl::Ref<bl::Object> camTransform;  // the camera to shake; this object when not set
  float shakeDuration = 0;           // s of shaking (counts down while shaking)
  float shakeAmount = 0.7f;          // m, largest jump from the rest position
  float decreaseFactor = 1;          // how many seconds of shaking each second uses up; above 0
  bl::Ref<bl::Object> crashText;     // optional caption shown with the shake

  // Shows the caption, takes the camera's position as the rest position and
  // shakes for the configured duration. A restart during a shake keeps the
  // rest position unless something else moved the camera meanwhile, so that
  // repeated shakes do not walk the camera away.
  void ShakeCamera();
  bool shakingNow() const { return canShake; }

  void onCreate() override;
  void onEnable() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<CameraShakeScript>& t);

 private:
  bl::Vec3 originalPos;
  bool canShake = false;
  float camShakeDuration = 0;  // s, the configured duration
  bl::Vec3 shakenPos_;         // where the last jump put the camera
  float shakeScale_ = 1;       // part of shakeAmount this shake moves, from the player's options
  bool reportedFactor_ = false;
};

}  // namespace busline
