#pragma once
// Temporary, for the drive test scene until the driver input hub exists:
// drives one of the parked buses from the keyboard and keeps a camera behind
// it. Arrow keys or WASD throttle, brake with reverse and steer; space is the
// handbrake; 1 to 6 pick the bus (the saved "Car" choice picks the first one).
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "vehicle/car_control.h"

namespace busline {

class DriveTestKeyboard : public bl::Component {
 public:
  bl::Ref<bl::Object> buses;        // parent of the buses: child i is bus number i
  bl::Ref<bl::Object> chaseCamera;  // placed behind the driven bus
  float cameraDistance = 15;        // m behind the bus
  float cameraHeight = 6;           // m above the ground under the bus
  float cameraFollow = 3;           // 1/s, how quickly the camera swings round behind the bus

  // The bus now driven, 0-based; -1 before the first frame.
  int drivenBus() const { return driven_; }
  void selectBus(int index);

  void onFirstFrame() override;
  void everyFrame() override;
  void afterEveryFrame() override;

  static void describe(bl::TypeBuilder<DriveTestKeyboard>& t);

 private:
  CarControl* car() const;
  void placeCamera(float blend);

  int driven_ = -1;
  bl::Ref<CarControl> car_;
};

}  // namespace busline
