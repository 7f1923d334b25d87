/*
 * Gives map objects the target's yaw each frame while holding the tilt recorded on the first
 * frame; one of the two followers also takes over the target's x and z. The pose has to be
 * recorded before the first everyFrame writes it back.
 */
#include "vehicle/addons/map_follow.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

void MapFollower::onFirstFrame() {
  // The bus is switched on when the level starts; a follower made earlier looks again every frame.
  if (!target) target = engine().findWithTag("Car");
  // Read once, before anything here moves the object; otherwise the followers would be set to
  // height 0 and tilt 0.
  yPos_ = transform().position().y;
  const bl::Vec3 euler = transform().eulerAngles();
  xRot_ = euler.x;
  zRot_ = euler.z;
}

bool MapFollower::turnWithTarget() {
  if (!target) target = engine().findWithTag("Car");
  if (!target) return false;
  // Only the heading is copied, so a bus that climbs or leans does not tilt the map.
  transform().setEulerAngles({xRot_, target->transform().eulerAngles().y, zRot_});
  return true;
}

void VehicleMapSpotScript::everyFrame() {
  // With no bus yet, the marker stays where it was placed.
  if (!turnWithTarget()) return;
  const bl::Vec3 at = target->transform().position();
  transform().setPosition({at.x, yPos_, at.z});
}

void MapScript::everyFrame() {
  turnWithTarget();
}

void VehicleMapSpotScript::describe(bl::TypeBuilder<VehicleMapSpotScript>& t) {
  t.field("target", &VehicleMapSpotScript::target);
}

void MapScript::describe(bl::TypeBuilder<MapScript>& t) {
  t.field("target", &MapScript::target);
}

}  // namespace busline
