#pragma once
// For looking round the city while its layout is checked: puts the vehicle it
// sits on at the city's start pose, drives it from the keyboard through the
// vehicle's TestVehicleDriver (arrows or WASD steer and drive, space brakes),
// and keeps a camera behind it; tab (or the message "Overview") lifts the
// camera high above the town, without fog. Not used by the game's own levels.
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"
#include "platform/render/render_environment.h"

namespace busline {

class CityTestDrive : public bl::Component {
 public:
  bl::Ref<bl::Object> start;   // the city's "Start" object
  bl::Ref<bl::Object> camera;  // follows the vehicle
  float motorTorque = 6000;    // N*m on each driven wheel at full throttle
  float brakeTorque = 20000;   // N*m on every wheel
  float steerAngle = 32;       // degrees at full lock
  float cameraDistance = 16;   // m behind the vehicle
  float cameraHeight = 6;      // m above it
  float overviewHeight = 650;  // m
  bool overview = false;

  void Overview(bool on);

  void onFirstFrame() override;
  void everyFrame() override;
  void afterEveryFrame() override;

  static void describe(bl::TypeBuilder<CityTestDrive>& t) {
    t.field("start", &CityTestDrive::start)
        .field("camera", &CityTestDrive::camera)
        .field("motorTorque", &CityTestDrive::motorTorque)
        .field("brakeTorque", &CityTestDrive::brakeTorque)
        .field("steerAngle", &CityTestDrive::steerAngle)
        .field("cameraDistance", &CityTestDrive::cameraDistance)
        .field("cameraHeight", &CityTestDrive::cameraHeight)
        .field("overviewHeight", &CityTestDrive::overviewHeight)
        .field("overview", &CityTestDrive::overview)
        .message("Overview", &CityTestDrive::Overview);
  }

 private:
  std::vector<bl::Ref<bl::RenderEnvironment>> fogged_;  // whose fog the overview turned off
  float farClip_ = 0;                                   // m, the camera's own, while in the overview
};

}  // namespace busline
