#include "hazards/road_crossing.h"

#include <algorithm>

namespace busline {

CrossingWalk::CrossingWalk(const CrossingRule& rule, float length, float pause)
    : rule_(rule), length_(std::max(length, 0.1f)), pause_(pause) {}

void CrossingWalk::step(float seconds, float busDistance) {
  const bool busNear = busDistance < rule_.clearDistance;
  if (!onRoad()) {
    hurrying_ = false;
    // A bus close by holds the walker at the side, and it waits a little more once the bus has gone.
    if (busNear) {
      pause_ = std::max(pause_, rule_.pauseSeconds);
      return;
    }
    if (pause_ > 0) {
      pause_ -= seconds;
      return;
    }
    if (busDistance <= rule_.startDistance) return;
    target_ = along_ == 0 ? length_ : 0;
  } else if (busNear && !hurrying_) {
    target_ = along_ < length_ * 0.5f ? 0 : length_;
    hurrying_ = true;
  }
  const float speed = hurrying_ ? rule_.hurrySpeed : rule_.walkSpeed;
  const float stepLength = speed * seconds;
  if (target_ > along_) {
    along_ = std::min(along_ + stepLength, target_);
  } else {
    along_ = std::max(along_ - stepLength, target_);
  }
  if (along_ == target_) pause_ = rule_.pauseSeconds;
}

}  // namespace busline
