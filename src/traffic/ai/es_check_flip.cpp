/*
 * Adds up the frame time in which the car's pose counts as flipped and destroys the object once
 * that total and the distance from the bus both pass their limits. Without a bus, looked up once
 * on the first frame, nothing is counted.
 */
#include "traffic/ai/es_check_flip.h"

#include <cmath>

#include "platform/core/engine.h"
#include "traffic/traffic_names.h"

namespace busline {

namespace {
constexpr float kSideDot = 0.125f;    // |up . down| below this: on its side
constexpr float kRolledDot = 0.825f;  // |right . down| above this: rolled over
constexpr float kFlippedSeconds = 5;
constexpr float kRemoveBeyond = 100;  // m from the bus
}  // namespace

// upDown is -1 upright, 0 on the side and 1 on the roof. Rolled by 60 degrees it is -0.5, but the
// right axis gives 0.87, above 0.825, so the car counts as flipped; at 50 degrees, with 0.77, it
// does not.
bool ESCheckFlip::isFlipped(const bl::Transform& car) {
  const bl::Vec3 down = -bl::Vec3::up();
  const float upDown = bl::dot(car.up(), down);
  return upDown > 0 || std::fabs(upDown) < kSideDot || std::fabs(bl::dot(car.right(), down)) > kRolledDot;
}

void ESCheckFlip::onFirstFrame() {
  player = engine().findWithTag(kPlayerBusTag);
}

void ESCheckFlip::everyFrame() {
  if (!player || !isFlipped(transform())) return;
  mytime += engine().time().deltaTime();
  if (mytime > kFlippedSeconds && bl::sqrLength(player->transform().position() - transform().position()) >
                                      kRemoveBeyond * kRemoveBeyond) {
    engine().destroy(&object());
  }
}

void ESCheckFlip::describe(bl::TypeBuilder<ESCheckFlip>& t) {
  t.field("mytime", &ESCheckFlip::mytime).field("player", &ESCheckFlip::player);
}

}  // namespace busline
