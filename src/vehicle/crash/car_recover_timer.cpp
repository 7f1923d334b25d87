/*
 * Restarts the count from `seconds` on every enable and writes what is left to the label each
 * frame.
 */
#include "vehicle/crash/car_recover_timer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace busline {

void CarRecoverTimer::describe(bl::TypeBuilder<CarRecoverTimer>& t) {
  t.field("label", &CarRecoverTimer::label).field("seconds", &CarRecoverTimer::seconds);
}

void CarRecoverTimer::onEnable() {
  left_ = seconds;
  show();
}

void CarRecoverTimer::everyFrame() {
  left_ = std::max(0.0f, left_ - static_cast<float>(engine().time().deltaTime()));
  show();
}

void CarRecoverTimer::show() {
  // Rounded up, so 4.02 s left reads 5 and 0 appears only at the end.
  if (label) label->setText(std::to_string(static_cast<int>(std::ceil(left_))));
}

}  // namespace busline
