/*
 * Advances the frame clocks once, then hands out the scaled time in fixed physics steps. After
 * beginFrame(), nextPhysicsStep() is called until it returns false; time left over stays in the
 * accumulator for the next frame.
 */
#include "platform/core/time.h"

#include <algorithm>

namespace bl {

void Time::beginFrame(double unscaledSeconds, double realtimeSeconds) {
  ++frameCount_;
  unscaledDeltaTime_ = static_cast<float>(unscaledSeconds);
  unscaledDeltaPrecise_ = unscaledSeconds;
  unscaledTime_ += unscaledSeconds;
  realtime_ = realtimeSeconds < 0 ? unscaledTime_ : realtimeSeconds;
  // The cap applies after scaling: a 0.5 s frame is cut to 1/3 s at scale 1, but passes as 0.25 s
  // at scale 0.5.
  double scaled = std::min(unscaledSeconds * timeScale_, static_cast<double>(kMaxFrameTime));
  deltaTime_ = static_cast<float>(scaled);
  time_ += scaled;
  smoothDeltaTime_ = frameCount_ == 1 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.2f;
  physicsAccumulator_ += scaled;
}

bool Time::nextPhysicsStep() {
  // A tiny tolerance keeps 50 steps in a second of 1/60 frames despite rounding.
  if (physicsAccumulator_ + 1e-9 < kPhysicsStep) {
    inPhysicsStep_ = false;
    return false;
  }
  physicsAccumulator_ -= kPhysicsStep;
  fixedTime_ += kPhysicsStep;
  inPhysicsStep_ = true;
  return true;
}

}  // namespace bl
