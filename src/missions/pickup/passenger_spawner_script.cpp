/*
 * Lets passengers out of the bus one at a time. A request darkens the shared glass, opens the door
 * and starts a timed sequence that draws one unused template per step. The list of drawn indices
 * is shared by all requests, so overlapping sequences never repeat a template. The glass stays
 * black until this component is disabled or destroyed.
 */
#include "missions/pickup/passenger_spawner_script.h"

#include <algorithm>

#include "missions/pickup/walker_motion.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween_system.h"

namespace busline {

void PassengerSpawnerScript::describe(bl::TypeBuilder<PassengerSpawnerScript>& t) {
  t.field("passengers", &PassengerSpawnerScript::passengers)
      .field("busDoor", &PassengerSpawnerScript::busDoor)
      .field("busGlass", &PassengerSpawnerScript::busGlass)
      .readout("indexArray", [](const PassengerSpawnerScript& s) { return s.indexArray; })
      .message("SpawnPassengers", &PassengerSpawnerScript::SpawnPassengers);
}

void PassengerSpawnerScript::SpawnPassengers() {
  // The flag keeps a second request from saving black as the colour to restore.
  if (busGlass && !glassDarkened_) {
    prevGlassColor_ = busGlass->color;
    busGlass->color = bl::Color::black();
    glassDarkened_ = true;
  }
  auto* tweens = engine().system<bl::TweenSystem>();
  if (tweens && busDoor) {
    tweens->rotateLocal(busDoor, {0, kDoorOpenDegrees, 0}, kDoorSwingSeconds).setEase(bl::Ease::Linear);
  }
  if (passengers.empty()) {
    engine().log().warning("PassengerSpawnerScript '" + object().path() + "': no passenger templates");
    return;
  }
  startSequence(spawnStep(0));
}

bl::Sequence PassengerSpawnerScript::spawnStep(float delay) {
  // With six templates and no other request running, passengers come out at 0, 2, 4, 6, 8 and 10
  // s; the size test avoids a wait after the last.
  co_await bl::waitSeconds(delay);
  while (spawnOne() && indexArray.size() < passengers.size()) co_await bl::waitSeconds(kStepSeconds);
}

// Draws among the templates not let out yet, so the draw always ends.
bool PassengerSpawnerScript::spawnOne() {
  // With six templates and 2 and 0 already drawn, this holds 1, 3, 4, 5 and the draw picks one of
  // those four.
  std::vector<int> unused;
  for (int i = 0; i < static_cast<int>(passengers.size()); ++i) {
    if (std::find(indexArray.begin(), indexArray.end(), i) == indexArray.end()) unused.push_back(i);
  }
  if (unused.empty()) return false;
  const int index = unused[static_cast<size_t>(engine().random().range(0, static_cast<int>(unused.size())))];
  // Recorded before the template is loaded, so a missing one is used up too; returning true below
  // lets the others still come out.
  indexArray.push_back(index);
  bl::Object* walker = engine().instantiate(passengers[static_cast<size_t>(index)], &transform());
  if (!walker) {
    engine().log().error("PassengerSpawnerScript '" + object().path() + "': no template '" +
                         passengers[static_cast<size_t>(index)] + "'");
    return true;
  }
  // The walker is a child of the spawner, so a zero pose puts it at the door and its local z is
  // the way out.
  walker->transform().setLocalPosition({});
  walker->transform().setLocalRotation(bl::Quat::identity());
  walker->setActive(true);
  if (auto* tweens = engine().system<bl::TweenSystem>())
    walkToLocalZ(*tweens, *walker, kWalkAwayZ, kWalkSpeed);
  return true;
}

// The glass is shared by every bus and outlives the scene: never leave it black.
void PassengerSpawnerScript::restoreGlass() {
  if (!busGlass || !glassDarkened_) return;
  busGlass->color = prevGlassColor_;
  glassDarkened_ = false;
}

void PassengerSpawnerScript::onDisable() {
  restoreGlass();
}
void PassengerSpawnerScript::onDestroy() {
  restoreGlass();
}

}  // namespace busline
