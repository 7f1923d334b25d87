/*
 * Moves a camera rig with the bus in two passes. The every-frame pass poses a static placement,
 * handles the switch button and looks for shaking ground below the bus; the after-frame pass
 * places and turns a trailing one and then pulls its camera in. Both get the placement from
 * current() and the bus from findBus(), and without either the rig is not moved. The bus's
 * velocity and heading are kept between calls to tell a crash and how far the bus has turned since
 * the last frame.
 */
#include "vehicle/cameras/car_cam.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/camera.h"
#include "vehicle/cameras/noise_gen.h"

namespace busline {

namespace {
constexpr const char* kBusTag = "Car";
// The bus's origin sits at road level, so a ray starting exactly there can begin
// just under the road's surface and miss it; the ray starts this far above.
constexpr float kGroundRayLift = 1;  // m
// A change of the bus's velocity within one physics step beyond what tyres give (about 5 g): a crash.
constexpr float kImpactSpeedChange = 1.0f;  // m/s
constexpr float kImpactHold = 0.8f;         // s the rig turns only with the bus after a crash
// s between looks for camera occluders while a scene has none: a look walks the whole scene.
constexpr double kOccluderLookInterval = 1;

// Measured in degrees from +z towards +x, with height ignored: a forward of (1, 0, 0) gives
// atan2(1, 0) = 90.
float headingOf(bl::Vec3 forward) {
  return std::atan2(forward.x, forward.z) * bl::kRad2Deg;
}
}  // namespace

void CarCam::ChangeCamera() {
  // The button has already switched in this frame, and a second step would skip a placement.
  // everyFrame() covers the other order through `calledSwitchFrame_`.
  if (buttonSwitchFrame_ == engine().time().frameCount()) return;
  switchToNext();
  calledSwitchFrame_ = engine().time().frameCount();
}

void CarCam::onFirstFrame() {
  if (bl::Camera* mainCamera = bl::Camera::main(engine())) {
    carCam = &mainCamera->object();
  } else {
    reportOnce("finds no enabled camera tagged \"MainCamera\"; it moves without one");
  }
  findBus();
  if (!(cameraShakeMaxSpeed > 0)) {
    reportOnce("needs cameraShakeMaxSpeed above 0, got " + std::to_string(cameraShakeMaxSpeed) +
               "; the shake is at full amplitude at any speed");
  }
  for (size_t i = 0; i < cameraPositions.size(); ++i) {
    if (cameraPositions[i].octaves < 1) {
      reportOnce("has cameraPositions[" + std::to_string(i) + "] with octaves " +
                 std::to_string(cameraPositions[i].octaves) +
                 " (at least 1 needed); that placement does not shake");
    }
  }
  // Detached, so that no parent's movement is added to the pose set here each frame.
  transform().setParent(nullptr);
  const CameraPosition* p = current();
  if (p && carCam) carCam->transform().setLocalEulerAngles(p->cameraRotationOffset);
}

void CarCam::everyFrame() {
  const CameraPosition* p = current();
  if (!p) return;
  const bool haveBus = findBus();
  if (p->isStatic && haveBus) {
    const bl::Transform& bus = car->transform();
    transform().setPose(bus.position(), bus.rotation());
    const bl::Vec2 s = isShaking ? shakeOffset(*p) : bl::Vec2{};
    if (carCam) {
      carCam->transform().setLocalPosition(seatOffset(*p) + bl::Vec3{s.x, s.y, 0});
      // A static view looks exactly as the bus does, so this replaces the rotation offset set on
      // switching.
      carCam->transform().setRotation(transform().rotation());
    }
  }
  // The button is read after the static pose is set, so a switch to a static placement shows its
  // seat from the next frame, while a trailing one is placed in this frame's later pass.
  const bl::Input* input = engine().system<bl::Input>();
  if (input && input->buttonDown(cameraAxisName)) {
    const int64_t frame = engine().time().frameCount();
    if (calledSwitchFrame_ != frame) switchToNext();
    // Noted even when a call had switched first, so that further calls in this frame are ignored
    // as well.
    buttonSwitchFrame_ = frame;
  }
  // A trailing placement uses this result in the same frame, a static one in the next, as its
  // shake was applied above.
  if (const CameraPosition* now = current()) updateShakingGround(*now);
}

void CarCam::afterEveryFrame() {
  const CameraPosition* p = current();
  if (!p || !findBus()) return;
  const bl::Transform& bus = car->transform();
  const float heading = headingOf(bus.forward());
  // The difference has to go the short way across the wrap: from 170 to -170 degrees the bus
  // turned 20, not -340. The first frame has no earlier heading and counts as no turn.
  const float busTurn = haveLastHeading_ ? bl::deltaAngle(lastBusHeading_, heading) : 0.0f;
  // Recorded for static placements too, so that a later trailing one does not get all the turning
  // done meanwhile in one step.
  lastBusHeading_ = heading;
  haveLastHeading_ = true;
  if (p->isStatic) {
    // The next trailing placement then starts at its full distance instead of easing out from an
    // old obstacle.
    pullIn_.reset();
    return;
  }
  transform().setPosition(bus.position());
  const bl::Vec2 s = isShaking ? shakeOffset(*p) : bl::Vec2{};
  // Sets the full offset again each frame. pullCameraIn() takes the camera's position as the
  // wanted one, so without this it would shorten a line it had already shortened.
  if (carCam) carCam->transform().setLocalPosition({p->xOffset + s.x, p->yOffset + s.y, p->zOffset});
  watchForImpact();
  if (impactLeft_ > 0) {
    // Through a crash the view turns as the bus turns, not after the bounce of its velocity.
    impactLeft_ -= engine().time().deltaTime();
    // Turns about the world's up axis only, so the bus's pitch and roll in a crash do not tilt the
    // view.
    transform().setRotation(bl::angleAxis(busTurn, bl::Vec3::up()) * transform().rotation());
  } else {
    turnTrailingRig(*p, bus);
  }
  // Comes last, because turning the rig swings the camera round and so moves the end of the line
  // to be checked.
  pullCameraIn(bus);
}

void CarCam::everyPhysicsStep() {
  watchForImpact();
}

void CarCam::watchForImpact() {
  // Called before each physics step and after the frame, so each look covers at most one step.
  if (!car || !carPhysics) return;
  const bl::Vec3 v = carPhysics->velocity();
  // Only the horizontal change counts, so a bump or a drop is no crash. Going from 10 to 8.5 m/s
  // straight ahead between two looks is a change of 1.5, above the limit of 1. A further hit
  // restarts the hold and does not add to it.
  if (haveLastVelocity_ && length(bl::xz(v - lastVelocity_)) > kImpactSpeedChange) impactLeft_ = kImpactHold;
  lastVelocity_ = v;
  haveLastVelocity_ = true;
}

void CarCam::turnTrailingRig(const CameraPosition& p, const bl::Transform& bus) {
  bl::Vec3 wanted = bus.forward();
  // Without a rigid body busSpeed() gives 0, which would pass a threshold of 0, so the body is
  // tested first.
  if (carPhysics && busSpeed() >= p.rotationThreshold) {
    // A standing bus with a threshold of 0 has no direction of travel: keep its nose.
    const bl::Vec3 travel = normalized(carPhysics->velocity());
    if (travel != bl::Vec3{}) wanted = travel;
  }
  // The share of the remaining turn made this frame: a speed of 5 and a frame of 0.02 s give 0.1,
  // a tenth of the angle.
  const float t = p.cameraRotationSpeed * engine().time().deltaTime();
  transform().setRotation(bl::slerp(transform().rotation(), bl::lookRotation(wanted), t));
}

void CarCam::pullCameraIn(const bl::Transform& bus) {
  if (!carCam) return;
  bl::Transform& cam = carCam->transform();
  const bl::Vec3 pivot = bus.position() + bus.up() * pullInPivotHeight;
  const CameraPullInSettings settings{pullInRadius, pullInEaseOut};
  const bl::Vec3 placed = pullIn_.place(engine().system<bl::PhysicsWorld>(), settings, pivot, cam.position(),
                                        carPhysics.get(), engine().time().deltaTime(), findOccluders());
  // A clear view keeps the placement's own offsets exactly.
  if (pullIn_.share() < 1) cam.setPosition(placed);
}

const CameraOccluders* CarCam::findOccluders() {
  const double now = engine().time().timePrecise();
  if (!occluders_ && now >= nextOccluderLook_) {
    occluders_ = bl::Ref<CameraOccluders>(engine().findObjectOfType<CameraOccluders>());
    nextOccluderLook_ = now + kOccluderLookInterval;
  }
  return occluders_.get();
}

const CameraPosition* CarCam::current() {
  if (cameraPositions.empty()) {
    reportOnce("has no cameraPositions; the rig stays where it is");
    return nullptr;
  }
  const int count = static_cast<int>(cameraPositions.size());
  if (camIndex < 0 || camIndex >= count) {
    reportOnce("has camIndex " + std::to_string(camIndex) + " outside its " + std::to_string(count) +
               " placements; it uses placement 0");
    // Written back, so that the next switch counts on from placement 0.
    camIndex = 0;
  }
  return &cameraPositions[static_cast<size_t>(camIndex)];
}

bool CarCam::findBus() {
  // The rigid body and the seat marker are looked up only when a bus is newly found, so they
  // always belong to the bus in `car`.
  if (!car) {
    car = engine().findWithTag(kBusTag);
    if (!car) {
      reportOnce("finds no object tagged \"Car\"; the rig waits for one");
      return false;
    }
    carPhysics = car->getComponent<bl::RigidBody>();
    if (!seatMarkerName.empty()) {
      bl::Transform* marker = car->transform().find(seatMarkerName);
      seatMarker = marker ? &marker->object() : nullptr;
    }
    if (!carPhysics)
      reportOnce("finds no rigid body on the bus '" + car->path() + "'; it reads the bus as standing");
  }
  return true;
}

void CarCam::switchToNext() {
  // Besides an empty list, which would make the modulo below divide by zero, this call catches an
  // index out of range. With three placements, index 2 goes on to (2 + 1) % 3 = 0.
  if (!current()) return;
  camIndex = (camIndex + 1) % static_cast<int>(cameraPositions.size());
  if (carCam)
    carCam->transform().setLocalEulerAngles(
        cameraPositions[static_cast<size_t>(camIndex)].cameraRotationOffset);
}

bl::Vec2 CarCam::shakeOffset(const CameraPosition& p) const {
  // With a maximum of 30 m/s, a bus at 15 m/s shakes at half the amplitude, and above 30 the share
  // stays at 1.
  const float v = bl::clamp(busSpeed(), 0.0f, cameraShakeMaxSpeed);
  const float share = cameraShakeMaxSpeed > 0 ? v / cameraShakeMaxSpeed : 1.0f;
  return NoiseGen::Shake2D(share * p.amplitude, p.frequency, p.octaves, p.persistance, p.lacunarity,
                           p.burstFrequency, p.burstContrast, engine().time().time());
}

bl::Vec3 CarCam::seatOffset(const CameraPosition& p) const {
  // A static rig has the bus's own pose, so a point in the bus's frame serves as the camera's
  // local position.
  if (seatMarker && car) return car->transform().inverseTransformPoint(seatMarker->transform().position());
  return {p.xOffset, p.yOffset, p.zOffset};
}

float CarCam::busSpeed() const {
  return carPhysics ? length(carPhysics->velocity()) : 0.0f;
}

void CarCam::updateShakingGround(const CameraPosition& p) {
  if (!p.canShake) {
    isShaking = false;
    return;
  }
  bl::PhysicsWorld* world = engine().system<bl::PhysicsWorld>();
  if (!car || !world) return;
  const bl::Transform& bus = car->transform();
  bl::RayQuery query;
  query.hitTriggers = false;  // trigger volumes are not ground
  query.ignoreBody = carPhysics.get();
  bl::RaycastHit hit;
  if (world->raycast(bus.position() + bus.up() * kGroundRayLift, -bus.up(), hit, query)) {
    isShaking = hit.object && hit.object->compareTag(cameraShakeTag);
  }
}

void CarCam::reportOnce(const std::string& problem) {
  // The text itself is the key, so the same problem with other numbers in it is logged again.
  if (!reported_.insert(problem).second) return;
  engine().log().error("CarCam on '" + object().path() + "' " + problem);
}

// Only settings are listed; the camera, the bus and its seat marker are found at run time.
void CarCam::describe(bl::TypeBuilder<CarCam>& t) {
  t.field("cameraPositions", &CarCam::cameraPositions)
      .field("cameraAxisName", &CarCam::cameraAxisName)
      .field("cameraShakeTag", &CarCam::cameraShakeTag)
      .field("cameraShakeMaxSpeed", &CarCam::cameraShakeMaxSpeed)
      .field("camIndex", &CarCam::camIndex)
      .field("seatMarkerName", &CarCam::seatMarkerName)
      .field("pullInRadius", &CarCam::pullInRadius)
      .field("pullInPivotHeight", &CarCam::pullInPivotHeight)
      .field("pullInEaseOut", &CarCam::pullInEaseOut)
      .message("ChangeCamera", &CarCam::ChangeCamera);
}

}  // namespace busline
