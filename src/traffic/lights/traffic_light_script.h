#pragma once
// A light of the node-path traffic. The lights of one junction are siblings and
// take turns: green for `signalDuration`, a 1 s state, red; 2 s later the next
// sibling shows its 1 s state and goes green. While not green it stops the
// node-path cars whose front trigger enters its volume at the stop line, and
// lets them go when it turns green.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"

namespace busline {

class ESTrafficLghtCtrl;
class TrafficVehicleScript;

class TrafficLightScript : public bl::Component {
 public:
  // The lamp shown in each state: red, the 1 s state before green, green, the 1 s state after green.
  std::vector<bl::Ref<bl::Object>> lights;
  float signalDuration = 10;                       // s green
  bool isRedLight = true;                          // true in every state but green
  bl::Ref<TrafficLightScript> correspondingLight;  // the light that goes next
  // In mixed traffic both fleets keep to the AI light on the same pole: when set, this light runs
  // no cycle and no lamps of its own and is red whenever that light is not green.
  bl::Ref<ESTrafficLghtCtrl> followed;

  int currentLightNum() const { return currentLightNum_; }
  bl::Sequence ChangeLight(float delay);

  void onFirstFrame() override;
  void everyFrame() override;
  void onTriggerEnter(bl::Collider& other) override;
  void onTriggerStay(bl::Collider& other) override;

  static void describe(bl::TypeBuilder<TrafficLightScript>& t);

 private:
  void showLamp(bool on);
  void readFollowed();
  void stopCar(bl::Collider& frontCollider, bool canMove);

  int currentLightNum_ = 1;  // 1..4
  // The cars this light stopped. A car brakes smoothly, so it may come to rest past the volume
  // and never be inside it again when the light turns green: green releases them all.
  std::vector<bl::Ref<TrafficVehicleScript>> held_;
};

}  // namespace busline
