/*
 * Flips the animator's "Shoot" flag in an endless sequence with a random pause of 1.5 to 2.5 s
 * between changes.
 */
#include "hazards/police_shooting_script.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

namespace {

constexpr float kPoliceBurstMinSeconds = 1.5f;  // s between pose changes, at least
constexpr float kPoliceBurstMaxSeconds = 2.5f;  // s, at most

}  // namespace

void PoliceShootingScript::onFirstFrame() {
  animator_ = object().getComponent<bl::Animator>();
  startSequence(bursts());
}

bl::Sequence PoliceShootingScript::bursts() {
  // Zero makes the first flip come without a burst-length pause; random waits start after it.
  double wait = 0;
  while (true) {
    co_await bl::waitSeconds(wait);
    if (animator_) animator_->setBool("Shoot", !animator_->getBool("Shoot"));
    wait = engine().random().range(kPoliceBurstMinSeconds, kPoliceBurstMaxSeconds);
  }
}

}  // namespace busline
