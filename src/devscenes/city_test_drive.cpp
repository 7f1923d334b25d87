/*
 * Keyboard input becomes torques and a steering angle each frame, handed to the TestVehicleDriver
 * on the same object, which passes them to the wheels in its own physics step. The camera is
 * placed in afterEveryFrame, apart from the driving. The two meet in the `overview` flag: Overview
 * flips it together with the fog and the far clip distance, and the camera step reads it to choose
 * between the chase view and the high one.
 */
#include "devscenes/city_test_drive.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "devscenes/test_vehicle_driver.h"
#include "platform/render/camera.h"
#include "platform/render/render_environment.h"

namespace busline {

namespace {

constexpr float kDropHeight = 0.3f;  // m above the start, so the wheels settle onto the road
constexpr float kFollowRate = 4.0f;  // 1/s, how fast the camera catches up

}  // namespace

void CityTestDrive::onFirstFrame() {
  if (bl::Object* s = start.get()) {
    transform().setPose(s->transform().position() + bl::Vec3{0, kDropHeight, 0}, s->transform().rotation());
  }
  if (bl::Object* cam = camera.get()) {
    cam->transform().setPosition(transform().transformPoint({0, cameraHeight, -cameraDistance}));
    cam->transform().lookAt(transform().position() + bl::Vec3{0, 1.5f, 0});
  }
}

void CityTestDrive::Overview(bool on) {
  // A repeated "on" must stop here, or farClip_ would be overwritten with the overview's own
  // distance and the camera's real one lost.
  if (on == overview) return;
  overview = on;
  constexpr float kOverviewFarClip = 4000;  // m
  bl::Camera* cam = camera.get() ? camera->getComponent<bl::Camera>() : nullptr;
  if (on) {
    for (bl::RenderEnvironment* e : engine().findObjectsOfType<bl::RenderEnvironment>()) {
      // Environments without fog are not remembered, so leaving the overview does not give them
      // any.
      if (!e->fog) continue;
      e->fog = false;
      fogged_.emplace_back(e);
    }
    if (cam) farClip_ = cam->farClipPlane, cam->farClipPlane = kOverviewFarClip;
    return;
  }
  for (auto& e : fogged_) {
    if (e) e->fog = true;
  }
  fogged_.clear();
  if (cam) cam->farClipPlane = farClip_;
}

void CityTestDrive::everyFrame() {
  auto* driver = object().getComponent<bl::TestVehicleDriver>();
  const bl::Input* input = engine().system<bl::Input>();
  if (!driver || !input) return;
  if (input->keyDown("tab")) Overview(!overview);
  const float throttle = input->axis("Vertical");
  // Throttle against the motion brakes first: full reverse at 30 km/h gives brakeTorque and no
  // motor, while at 1.5 km/h it already drives backwards.
  const bool braking =
      input->key("space") || (throttle < 0 && driver->speed > 2) || (throttle > 0 && driver->speed < -2);
  driver->SetMotorTorque(braking ? 0 : throttle * motorTorque);
  driver->SetBrakeTorque(braking ? brakeTorque : 0);
  driver->SetSteerAngle(input->axis("Horizontal") * steerAngle);
}

void CityTestDrive::afterEveryFrame() {
  bl::Object* cam = camera.get();
  if (!cam) return;
  if (overview) {
    const bl::Vec3 below = transform().position();
    cam->transform().setPosition(below + bl::Vec3{0, overviewHeight, -overviewHeight * 0.85f});
    cam->transform().lookAt(below);
    return;
  }
  const bl::Vec3 wanted = transform().transformPoint({0, cameraHeight, -cameraDistance});
  // At 60 frames/s this closes about 0.067 of the gap per frame; the clamp makes a frame longer
  // than 0.25 s land on the target instead of overshooting it.
  const float t = bl::clamp01(kFollowRate * engine().time().deltaTime());
  cam->transform().setPosition(bl::lerp(cam->transform().position(), wanted, t));
  cam->transform().lookAt(transform().position() + bl::Vec3{0, 1.5f, 0});
}

}  // namespace busline
