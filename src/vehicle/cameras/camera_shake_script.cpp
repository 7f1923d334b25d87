/*
 * Shakes a camera by putting it each frame at a random point around its rest position until a
 * countdown runs out. `shakeDuration` is both the configured length and the countdown, so
 * onCreate() saves it and each ShakeCamera() loads it again.
 */
#include "vehicle/cameras/camera_shake_script.h"

#include <string>

#include "options/player_options.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

void CameraShakeScript::ShakeCamera() {
  if (crashText) crashText->setActive(true);
  if (camTransform) {
    // Mid-shake the camera stands where the last jump put it, not at rest.
    const bl::Vec3 now = camTransform->transform().localPosition();
    if (!canShake || now != shakenPos_) originalPos = now;
  }
  shakeDuration = camShakeDuration;
  canShake = true;
  // Read once at each start, so a change of the option during a shake counts from the next one.
  shakeScale_ = PlayerOptions(engine()).on(Option::ReducedShake) ? kReducedShakeScale : 1.0f;
}

void CameraShakeScript::onCreate() {
  if (!camTransform) camTransform = &object();
  camShakeDuration = shakeDuration;
}

void CameraShakeScript::onEnable() {
  if (camTransform) originalPos = camTransform->transform().localPosition();
}

void CameraShakeScript::everyFrame() {
  if (!canShake) return;
  // The negated test also ends the shake when the countdown is not a number.
  if (!camTransform || !(shakeDuration > 0)) {
    canShake = false;
    return;
  }
  // Each jump starts from the rest position, not from the last jump, so the offsets do not add up.
  shakenPos_ = originalPos + engine().random().insideUnitSphere() * (shakeAmount * shakeScale_);
  camTransform->transform().setLocalPosition(shakenPos_);
  float factor = decreaseFactor;
  if (!(factor > 0)) {
    if (!reportedFactor_) {
      engine().log().error("CameraShakeScript on '" + object().path() +
                           "' needs decreaseFactor above 0, got " + std::to_string(decreaseFactor) +
                           "; it counts the shake down in plain seconds");
      reportedFactor_ = true;
    }
    // A factor of 0 or less would never bring the countdown to its end.
    factor = 1;
  }
  shakeDuration -= engine().time().deltaTime() * factor;
}

void CameraShakeScript::describe(bl::TypeBuilder<CameraShakeScript>& t) {
  t.field("camTransform", &CameraShakeScript::camTransform)
      .field("shakeDuration", &CameraShakeScript::shakeDuration)
      .field("shakeAmount", &CameraShakeScript::shakeAmount)
      .field("decreaseFactor", &CameraShakeScript::decreaseFactor)
      .field("crashText", &CameraShakeScript::crashText)
      .message("ShakeCamera", &CameraShakeScript::ShakeCamera);
}

}  // namespace busline
