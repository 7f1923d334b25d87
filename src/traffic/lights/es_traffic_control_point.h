#pragma once
// One signalled junction of the AI traffic: gives the turn to one group of
// lights at a time for `cooldowntime` seconds (green, then `slowdowntime` of
// amber) and hands it on once the group's last cars are clear.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class TrafficManager;

class ESTrafficControlPoint : public bl::Component {
 public:
  std::vector<bl::Ref<TrafficManager>> managers;  // in turn order
  float slowdowntime = 2;                         // s of amber in each turn
  float cooldowntime = 30;                        // s, a turn
  float cooldowntimer = 0;                        // s since the turn began
  int selectedindex = 0;
  float S_time = 0;  // s of green: cooldowntime - slowdowntime
  bool FullStop = false;

  void onFirstFrame() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<ESTrafficControlPoint>& t);

 private:
  void giveTurn(TrafficManager& group);
  // s the turn has waited for its last car to clear. A last car that stands within reach (held
  // behind the bus, or by the next junction) would hold every light of the junction for good.
  float waitedForLastCar_ = 0;
};

}  // namespace busline
