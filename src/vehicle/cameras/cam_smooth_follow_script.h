#pragma once
// A chase camera that swings round behind the direction the target travels
// (or its heading), at a set distance and height. Off until the scene
// switches it on with EnableCamera(true). On first frame the target becomes
// the "COM" child of the bus (the object tagged "Car") when there is one.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"

namespace busline {

class CamSmoothFollowScript : public bl::Component {
 public:
  float distance = 10;          // m behind the target
  float height = 5;             // m above the target
  float viewHeightRatio = 0.5;  // share of `height` above the target that the camera looks at
  float heightDamping = 2;      // 1/s, share of the height change made per second
  float rotationDamping = 3;    // 1/s, share of the heading change made per second
  bool followVelocity = true;   // trail the direction of travel, else the target's heading
  float velocityDamping = 5;    // 1/s, how fast the travel estimate follows the target
  bl::Ref<bl::Object> target;

  void EnableCamera(bool flag) { isEnable = flag; }
  bool enabledFollow() const { return isEnable; }
  // Primes the travel estimate from the target, so that the follow starts without a jerk.
  void ResetSmoothFollow();

  void onEnable() override;
  void onFirstFrame() override;
  void afterEveryFrame() override;

  static void describe(bl::TypeBuilder<CamSmoothFollowScript>& t);

 private:
  bl::Vec3 m_smoothLastPos;
  bl::Vec3 m_smoothVelocity;
  float m_smoothTargetAngle = 0;  // degrees, heading to trail
  bool isEnable = false;
  bl::Transform* m_transform = nullptr;
};

}  // namespace busline
