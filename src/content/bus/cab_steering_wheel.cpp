#include "content/bus/cab_steering_wheel.h"

#include "platform/core/object.h"
#include "vehicle/car_control.h"

namespace busline {

void CabSteeringWheel::onFirstFrame() {
  tilt_ = transform().localEulerAngles().x;
  for (bl::Transform* t = transform().parent(); t && !car_; t = t->parent())
    car_ = t->object().getComponent<CarControl>();
}

void CabSteeringWheel::afterEveryFrame() {
  const CarControl* car = car_.get();
  if (!car) return;
  // Seen from the driver's seat a right turn is clockwise: a negative turn about the wheel's own axis.
  transform().setLocalEulerAngles({tilt_, 0, -car->steerValue * turnAtFullLock});
}

void CabSteeringWheel::describe(bl::TypeBuilder<CabSteeringWheel>& t) {
  t.field("turnAtFullLock", &CabSteeringWheel::turnAtFullLock);
}

}  // namespace busline
