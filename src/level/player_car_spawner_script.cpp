/*
 * Starts one sequence at creation that waits 0.05 s and then copies this object's position and
 * rotation to the bus a single time. If no bus is tagged by then, it logs an error and does not
 * try again.
 */
#include "level/player_car_spawner_script.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

namespace {
constexpr float kPlaceAfterSeconds = 0.05f;  // s, once the driver input has chosen the bus
}

void PlayerCarSpawnerScript::onCreate() {
  startSequence(placeBus());
}

bl::Sequence PlayerCarSpawnerScript::placeBus() {
  co_await bl::waitSeconds(kPlaceAfterSeconds);
  bl::Object* bus = engine().findWithTag("Car");
  if (!bus) {
    engine().log().error("PlayerCarSpawnerScript on '" + object().path() +
                         "': no bus tagged \"Car\" to place");
    co_return;
  }
  bus->transform().setPosition(transform().position());
  bus->transform().setEulerAngles(transform().eulerAngles());
}

}  // namespace busline
