/*
 * Flips the active state of both lamps after each delay, in an endless sequence started on the
 * first frame.
 */
#include "hazards/police_siren_lights_script.h"

#include "platform/core/object.h"

namespace busline {

void PoliceSirenLightsScript::describe(bl::TypeBuilder<PoliceSirenLightsScript>& t) {
  t.field("redLight", &PoliceSirenLightsScript::redLight)
      .field("blueLight", &PoliceSirenLightsScript::blueLight);
}

void PoliceSirenLightsScript::onFirstFrame() {
  startSequence(flash());
}

bl::Sequence PoliceSirenLightsScript::flash() {
  while (true) {
    co_await bl::waitSeconds(delay_);
    // Each lamp is only inverted, so the starting states decide whether they alternate.
    if (redLight) redLight->setActive(!redLight->activeSelf());
    if (blueLight) blueLight->setActive(!blueLight->activeSelf());
  }
}

}  // namespace busline
