/*
 * Drives the colour flags and lamps from the turn on the physics step, and after each frame
 * decides whether the last car still blocks the junction. TrafficManager connects the two: it
 * writes simulate and slowdowntime, reads LastVeh and sets addtoarray. Clearing LastVeh and
 * addtoarray here lets the group drop the light from its list and list it again for a later car.
 */
#include "traffic/lights/es_traffic_lght_ctrl.h"

#include "platform/core/engine.h"

namespace busline {

namespace {
void switchLamp(const bl::Ref<bl::Object>& lamp, bool on) {
  if (lamp && lamp->activeSelf() != on) lamp->setActive(on);
}
}  // namespace

void ESTrafficLghtCtrl::onFirstFrame() {
  Timer_ = 0;
}

void ESTrafficLghtCtrl::everyPhysicsStep() {
  if (simulate) {
    Timer_ += engine().time().fixedDeltaTime();
    // With slowdowntime 28 the light is green while Timer_ is below 28 and yellow from 28 on,
    // however long the turn is held open for a last car.
    green = Timer_ < slowdowntime;
    yellow = Timer_ >= slowdowntime;
    red = false;
  } else {
    // Zeroed while the group waits, so its next turn starts with the full green.
    Timer_ = 0;
    red = true;
    yellow = false;
    green = false;
  }
  showLamps();
}

void ESTrafficLghtCtrl::showLamps() {
  switchLamp(RedLight, red);
  switchLamp(Greenlight, green);
  switchLamp(YellowLight, yellow);
}

void ESTrafficLghtCtrl::afterEveryFrame() {
  if (!LastVeh) {
    // A car destroyed after it crossed: nothing is left near the junction.
    addtoarray = false;
    return;
  }
  // A car culled or switched off near the light no longer blocks the junction.
  const bool gone = !LastVeh->activeInHierarchy();
  const float reach = DistApartLastVeh * DistApartLastVeh;
  if (gone || bl::sqrLength(LastVeh->transform().position() - transform().position()) > reach) {
    LastVeh = nullptr;
    addtoarray = false;
  }
}

void ESTrafficLghtCtrl::describe(bl::TypeBuilder<ESTrafficLghtCtrl>& t) {
  t.field("RedLight", &ESTrafficLghtCtrl::RedLight)
      .field("Greenlight", &ESTrafficLghtCtrl::Greenlight)
      .field("YellowLight", &ESTrafficLghtCtrl::YellowLight)
      .field("simulate", &ESTrafficLghtCtrl::simulate)
      .field("slowdowntime", &ESTrafficLghtCtrl::slowdowntime)
      .field("LastVeh", &ESTrafficLghtCtrl::LastVeh)
      .field("DistApartLastVeh", &ESTrafficLghtCtrl::DistApartLastVeh)
      .field("red", &ESTrafficLghtCtrl::red)
      .field("yellow", &ESTrafficLghtCtrl::yellow)
      .field("green", &ESTrafficLghtCtrl::green)
      .field("addtoarray", &ESTrafficLghtCtrl::addtoarray);
}

}  // namespace busline
