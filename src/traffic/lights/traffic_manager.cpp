/*
 * Once per frame, passes the turn down to the lights and gathers from them those whose last car
 * still blocks the junction.
 */
#include "traffic/lights/traffic_manager.h"

#include <algorithm>

#include "traffic/lights/es_traffic_lght_ctrl.h"

namespace busline {

void TrafficManager::onCreate() {
  Lastveh.clear();
}

void TrafficManager::everyFrame() {
  for (const bl::Ref<ESTrafficLghtCtrl>& light : trafficlights) {
    if (!light) continue;
    // addtoarray keeps a waiting light from being added again every frame; the light resets it
    // when its car is clear or gone.
    if (light->LastVeh && !light->addtoarray) {
      Lastveh.push_back(light);
      light->addtoarray = true;
    }
    light->simulate = play;
    if (play) light->slowdowntime = S_time;
  }
  std::erase_if(Lastveh, [](const bl::Ref<ESTrafficLghtCtrl>& l) { return !l || !l->LastVeh; });
}

void TrafficManager::describe(bl::TypeBuilder<TrafficManager>& t) {
  t.field("trafficlights", &TrafficManager::trafficlights)
      .field("play", &TrafficManager::play)
      .field("S_time", &TrafficManager::S_time)
      .field("Lastveh", &TrafficManager::Lastveh)
      .field("Stop", &TrafficManager::Stop);
}

}  // namespace busline
