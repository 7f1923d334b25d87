/*
 * Places the camera behind and above a target along a heading that is smoothed twice. The target's
 * change of position feeds a damped velocity, whose direction becomes the wanted angle, and the
 * camera's own yaw then eases towards that angle. The last position, velocity and angle carry over
 * from frame to frame; ResetSmoothFollow seeds them afresh from the target's present pose.
 */
#include "vehicle/cameras/cam_smooth_follow_script.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"

namespace busline {

namespace {
constexpr float kMinTravelSpeed = 1;  // m/s; slower movement keeps the last travel direction
constexpr float kPrimedSpeed = 2;     // m/s of the travel estimate that ResetSmoothFollow sets
}  // namespace

// Needed after the target is moved in one jump, which would otherwise be read as travel: 50 m
// within a 0.02 s frame looks like 2500 m/s.
void CamSmoothFollowScript::ResetSmoothFollow() {
  if (!target) return;
  const bl::Transform& t = target->transform();
  m_smoothLastPos = t.position();
  m_smoothVelocity = t.forward() * kPrimedSpeed;
  m_smoothTargetAngle = t.eulerAngles().y;
}

void CamSmoothFollowScript::onEnable() {
  m_transform = &transform();
}

// A tagged bus with a "COM" child replaces a target set beforehand; if either is not found, the
// set one stays.
void CamSmoothFollowScript::onFirstFrame() {
  if (bl::Object* bus = engine().findWithTag("Car")) {
    if (bl::Transform* com = bus->transform().find("COM")) target = &com->object();
  }
}

void CamSmoothFollowScript::afterEveryFrame() {
  const float dt = engine().time().deltaTime();
  // A stopped clock gives no travel estimate (and would divide by zero).
  if (!isEnable || !target || !m_transform || !(dt > 0)) return;
  const bl::Transform& t = target->transform();
  const bl::Vec3 at = t.position();

  bl::Vec3 travel = (at - m_smoothLastPos) / dt;
  // Stored before the speed test, so that slow frames do not pile up into one large step later.
  m_smoothLastPos = at;
  // Drops vertical movement, so bumps and falls neither pass the speed test nor bend the heading.
  travel.y = 0;
  if (length(travel) > kMinTravelSpeed) {
    m_smoothVelocity = bl::lerp(m_smoothVelocity, travel, bl::clamp01(velocityDamping * dt));
    // x comes first because yaw is measured from +z: travel along +z gives 0 degrees, along +x 90.
    m_smoothTargetAngle = std::atan2(m_smoothVelocity.x, m_smoothVelocity.z) * bl::kRad2Deg;
  }
  // Overrides the angle only; the velocity above is still kept up, so followVelocity can be
  // switched on mid-drive.
  if (!followVelocity) m_smoothTargetAngle = t.eulerAngles().y;

  const float heading =
      bl::lerpAngle(m_transform->eulerAngles().y, m_smoothTargetAngle, rotationDamping * dt);
  const float y = bl::lerp(m_transform->position().y, at.y + height, heightDamping * dt);
  // The offset is horizontal, so distance is measured along the ground and the eased height
  // replaces y afterwards.
  bl::Vec3 position = at - (bl::angleAxis(heading, bl::Vec3::up()) * bl::Vec3::forward()) * distance;
  position.y = y;
  m_transform->setPosition(position);
  // Ratio 0 aims at the target itself, 1 at the height the camera settles at, giving a level view.
  m_transform->lookAt(at + bl::Vec3::up() * height * viewHeightRatio);
}

void CamSmoothFollowScript::describe(bl::TypeBuilder<CamSmoothFollowScript>& t) {
  t.field("distance", &CamSmoothFollowScript::distance)
      .field("height", &CamSmoothFollowScript::height)
      .field("viewHeightRatio", &CamSmoothFollowScript::viewHeightRatio)
      .field("heightDamping", &CamSmoothFollowScript::heightDamping)
      .field("rotationDamping", &CamSmoothFollowScript::rotationDamping)
      .field("followVelocity", &CamSmoothFollowScript::followVelocity)
      .field("velocityDamping", &CamSmoothFollowScript::velocityDamping)
      .field("target", &CamSmoothFollowScript::target)
      .message("EnableCamera", &CamSmoothFollowScript::EnableCamera)
      .message("ResetSmoothFollow", &CamSmoothFollowScript::ResetSmoothFollow);
}

}  // namespace busline
