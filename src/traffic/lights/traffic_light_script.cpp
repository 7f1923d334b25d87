/*
 * Runs the lights of a junction as a relay: ChangeLight waits, steps the state and starts the next
 * wait, and the light that reaches red starts the wait of correspondingLight. Cars get stop and go
 * messages when their front collider meets the volume, and the stopped ones stay in held_ until
 * everyFrame finds the light green. With followed set, this light starts no relay and copies
 * isRedLight from that light before using it.
 */
#include "traffic/lights/traffic_light_script.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "traffic/lights/es_traffic_lght_ctrl.h"
#include "traffic/nodepath/traffic_vehicle_script.h"
#include "traffic/traffic_names.h"

namespace busline {

namespace {
constexpr float kChangeSeconds = 1.0f;  // the states either side of green
constexpr float kAllRedSeconds = 2.0f;  // between one light's red and the next light's change
}  // namespace

void TrafficLightScript::showLamp(bool on) {
  // States count from 1 and lamps from 0. A state without a lamp shows nothing, but the cycle
  // still runs.
  const int index = currentLightNum_ - 1;
  if (index >= 0 && index < static_cast<int>(lights.size()) && lights[index]) lights[index]->setActive(on);
}

void TrafficLightScript::readFollowed() {
  if (followed) isRedLight = !followed->green;
}

void TrafficLightScript::onFirstFrame() {
  if (followed) return;
  bl::Transform* parent = transform().parent();
  if (parent) {
    // Wraps round: of 4 siblings, index 3 hands over to (3 + 1) % 4 = 0.
    const int next = (transform().siblingIndex() + 1) % parent->childCount();
    correspondingLight = parent->child(next)->object().getComponent<TrafficLightScript>();
  }
  if (transform().siblingIndex() == 0) isRedLight = false;
  showLamp(false);
  if (!isRedLight) {
    currentLightNum_ = 3;
    startSequence(ChangeLight(signalDuration));
  }
  showLamp(true);
}

bl::Sequence TrafficLightScript::ChangeLight(float delay) {
  co_await bl::waitSeconds(delay);
  showLamp(false);
  // Steps 1, 2, 3, 4 and back to 1, as 4 % 4 + 1 is 1. With signalDuration 10, a light green at 0
  // s is in state 4 at 10 s and red at 11 s; the next light leaves red at 13 s and is green at 14
  // s.
  currentLightNum_ = currentLightNum_ % 4 + 1;
  showLamp(true);
  switch (currentLightNum_) {
    case 3:
      isRedLight = false;
      startSequence(ChangeLight(signalDuration));
      break;
    case 2:
    case 4:
      isRedLight = true;
      startSequence(ChangeLight(kChangeSeconds));
      break;
    default:
      isRedLight = true;
      // Runs on this light's object: the hand-over belongs to the light that goes red.
      if (correspondingLight) startSequence(correspondingLight->ChangeLight(kAllRedSeconds));
      break;
  }
}

void TrafficLightScript::stopCar(bl::Collider& frontCollider, bool canMove) {
  if (auto* car = frontCollider.object().getComponentInParent<TrafficVehicleScript>()) {
    car->object().sendMessage(kStopVehicleMessage, canMove);
    if (!canMove && std::find(held_.begin(), held_.end(), bl::Ref<TrafficVehicleScript>(car)) == held_.end())
      held_.emplace_back(car);
  }
}

void TrafficLightScript::everyFrame() {
  if (held_.empty()) return;
  readFollowed();
  if (isRedLight) return;
  for (const bl::Ref<TrafficVehicleScript>& car : held_) {
    if (car) car->object().sendMessage(kStopVehicleMessage, true);
  }
  held_.clear();
}

// Only entry stops a car, so one already inside when green ends drives on.
void TrafficLightScript::onTriggerEnter(bl::Collider& other) {
  readFollowed();
  if (isRedLight && other.object().name() == kCarFrontColliderName) stopCar(other, false);
}

// Repeated while the car is inside, so a release it refused because its sensor was holding is
// tried again.
void TrafficLightScript::onTriggerStay(bl::Collider& other) {
  readFollowed();
  if (!isRedLight && other.object().name() == kCarFrontColliderName) stopCar(other, true);
}

void TrafficLightScript::describe(bl::TypeBuilder<TrafficLightScript>& t) {
  t.field("lights", &TrafficLightScript::lights)
      .field("signalDuration", &TrafficLightScript::signalDuration)
      .field("isRedLight", &TrafficLightScript::isRedLight)
      .field("correspondingLight", &TrafficLightScript::correspondingLight)
      .field("followed", &TrafficLightScript::followed);
}

}  // namespace busline
