/*
 * Spins its object about its own up axis at frame-rate-independent speed, counting full turns in
 * either direction.
 */
#include "platform/app/demo_spinner.h"

#include <cmath>

#include "platform/core/engine.h"

namespace bl {

void DemoSpinner::everyFrame() {
  float step = speed * engine().time().deltaTime();
  transform().rotate(Vec3::up(), step, Space::Self);
  angle += std::fabs(step);
  while (angle >= 360) {
    angle -= 360;
    ++turns;
  }
}

}  // namespace bl
