#pragma once
// The driving camera rig: a root object that follows the bus (the object
// tagged "Car") and carries the main camera. It steps through its placements
// in a ring; a placement either rides rigidly with the bus or trails it,
// turning towards the direction of travel, and may shake on ground whose tag
// is `cameraShakeTag`, the more the faster the bus goes.
//
// Static placements are updated every frame, trailing ones after every frame,
// once the bus has moved. A trailing camera is pulled in towards the bus when
// something solid or a tree crown stands between them, and through an impact (a jump in the
// bus's velocity no tyre could give) it turns only as far as the bus turns,
// not after the bounce.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "vehicle/cameras/camera_occluders.h"
#include "vehicle/cameras/camera_position.h"
#include "vehicle/cameras/camera_pull_in.h"

namespace busline {

class CarCam : public bl::Component {
 public:
  std::vector<CameraPosition> cameraPositions;  // in switching order; at least one
  std::string cameraAxisName = "Camera";        // input button that switches placements
  std::string cameraShakeTag;                   // tag of the ground that shakes the camera
  float cameraShakeMaxSpeed = 30;               // m/s at which the shake reaches full amplitude
  int camIndex = 0;                             // current placement
  // A static placement sits at the bus's child of this name when it has one (each bus has its own
  // cab), else at its own offsets; empty: always the offsets.
  std::string seatMarkerName;
  float pullInRadius = 0.4f;       // m of room a trailing camera keeps from walls; 0: never pulled in
  float pullInPivotHeight = 3.6f;  // m above the bus's root where the line to the camera starts
  float pullInEaseOut = 2;         // 1/s, how quickly a pulled-in camera eases back out

  // The next placement in the ring, with its camera rotation offset. A switch by
  // the rig's own button and a call from elsewhere in the same frame count once,
  // since one key press can reach both.
  void ChangeCamera();

  // The bus stands on shaking ground (kept while the ground ray hits nothing).
  bool shaking() const { return isShaking; }

  void onFirstFrame() override;
  void everyFrame() override;
  void afterEveryFrame() override;
  void everyPhysicsStep() override;

  static void describe(bl::TypeBuilder<CarCam>& t);

 private:
  // The current placement, or nullptr (reported once) when there is none.
  const CameraPosition* current();
  // Looks for the bus again while there is none; false without one.
  bool findBus();
  void switchToNext();
  bl::Vec2 shakeOffset(const CameraPosition& p) const;
  // Where a static placement puts the camera in the bus's frame, before the shake.
  bl::Vec3 seatOffset(const CameraPosition& p) const;
  float busSpeed() const;
  void updateShakingGround(const CameraPosition& p);
  void reportOnce(const std::string& problem);
  void watchForImpact();
  void turnTrailingRig(const CameraPosition& p, const bl::Transform& bus);
  void pullCameraIn(const bl::Transform& bus);
  // The scene's camera occluders, looked for now and then while there are none.
  const CameraOccluders* findOccluders();

  bl::Ref<bl::Object> carCam;
  bl::Ref<bl::Object> car;
  bl::Ref<bl::RigidBody> carPhysics;
  bl::Ref<bl::Object> seatMarker;
  bool isShaking = false;

  int64_t buttonSwitchFrame_ = -1;  // frame of the last switch by the rig's own button
  int64_t calledSwitchFrame_ = -1;  // frame of the last ChangeCamera() from elsewhere
  std::set<std::string> reported_;
  CameraPullIn pullIn_;
  bl::Ref<CameraOccluders> occluders_;
  double nextOccluderLook_ = 0;  // s of game time
  bl::Vec3 lastVelocity_;        // m/s, of the bus at the last physics step
  bool haveLastVelocity_ = false;
  float impactLeft_ = 0;      // s the rig still turns only with the bus
  float lastBusHeading_ = 0;  // degrees
  bool haveLastHeading_ = false;
};

}  // namespace busline
