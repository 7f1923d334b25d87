#include "traffic/lights/es_traffic_control_point.h"

#include "platform/core/engine.h"
#include "traffic/lights/traffic_manager.h"

namespace busline {

namespace {
constexpr float kTimerOverrun = 5;     // s past a turn the timer stops growing
constexpr float kLastCarPatience = 8;  // s a turn waits for its last car before it ends anyway
}  // namespace

void ESTrafficControlPoint::giveTurn(TrafficManager& group) {
  group.play = true;
  group.S_time = S_time;
}

void ESTrafficControlPoint::onFirstFrame() {
  cooldowntimer = 0;
  S_time = cooldowntime - slowdowntime;
  if (!managers.empty() && selectedindex >= 0 && selectedindex < static_cast<int>(managers.size()) &&
      managers[selectedindex]) {
    giveTurn(*managers[selectedindex]);
  }
}

void ESTrafficControlPoint::everyFrame() {
  if (cooldowntimer < cooldowntime + kTimerOverrun) cooldowntimer += engine().time().deltaTime();
  if (cooldowntimer < cooldowntime) return;
  const int count = static_cast<int>(managers.size());
  if (count == 0 || selectedindex > count || selectedindex < 0) {
    cooldowntimer = 0;
    return;
  }
  TrafficManager* ending = managers[selectedindex == 0 ? 0 : selectedindex - 1].get();
  if (ending) {
    // A car that crossed in this turn is still near its light: try again next frame, for a while.
    if (!ending->Lastveh.empty() && waitedForLastCar_ < kLastCarPatience) {
      waitedForLastCar_ += engine().time().deltaTime();
      return;
    }
    ending->play = false;
  }
  if (selectedindex == count) selectedindex = 0;
  if (TrafficManager* next = managers[selectedindex].get()) giveTurn(*next);
  ++selectedindex;
  cooldowntimer = 0;
  waitedForLastCar_ = 0;
}

void ESTrafficControlPoint::describe(bl::TypeBuilder<ESTrafficControlPoint>& t) {
  t.field("managers", &ESTrafficControlPoint::managers)
      .field("slowdowntime", &ESTrafficControlPoint::slowdowntime)
      .field("cooldowntime", &ESTrafficControlPoint::cooldowntime)
      .field("cooldowntimer", &ESTrafficControlPoint::cooldowntimer)
      .field("selectedindex", &ESTrafficControlPoint::selectedindex)
      .field("S_time", &ESTrafficControlPoint::S_time)
      .field("FullStop", &ESTrafficControlPoint::FullStop);
}

}  // namespace busline
