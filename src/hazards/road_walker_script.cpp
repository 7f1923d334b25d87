/*
 * Walks an object to and fro on the straight line between two roadside points, with CrossingWalk
 * deciding when it sets off and how fast. The first frame copies the tuning fields into a rule and
 * builds the walk. After that each frame passes in the bus's flat distance, then places, turns and
 * animates the object from the walk's state, until death freezes it where it is.
 */
#include "hazards/road_walker_script.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/math/mathf.h"

namespace busline {

namespace {

constexpr float kRoadWalkerNoBus = 1e6f;  // m: with no bus about, the road is the walker's

}  // namespace

void RoadWalkerScript::describe(bl::TypeBuilder<RoadWalkerScript>& t) {
  using Self = RoadWalkerScript;
  t.field("sideA", &Self::sideA)
      .field("sideB", &Self::sideB)
      .field("startDistance", &Self::startDistance)
      .field("clearDistance", &Self::clearDistance)
      .field("walkSpeed", &Self::walkSpeed)
      .field("hurrySpeed", &Self::hurrySpeed)
      .field("pauseSeconds", &Self::pauseSeconds)
      .field("firstPause", &Self::firstPause)
      .message("AnimalDead", &Self::AnimalDead)
      .readout("onRoad", [](const Self& w) { return w.onRoad(); })
      .readout("dead", [](const Self& w) { return w.isDead(); });
}

void RoadWalkerScript::AnimalDead() {
  dead_ = true;
}

void RoadWalkerScript::onFirstFrame() {
  CrossingRule rule;
  rule.startDistance = startDistance;
  rule.clearDistance = clearDistance;
  rule.walkSpeed = walkSpeed;
  rule.hurrySpeed = hurrySpeed;
  rule.pauseSeconds = pauseSeconds;
  // The length is measured flat, so a height difference between the sides does not count. The rule
  // is copied into the walk, so tuning fields changed later have no effect on it.
  walk_.emplace(rule, bl::length(bl::xz(sideB - sideA)), firstPause);
  animator_ = object().getComponent<bl::Animator>();
  pose();
}

void RoadWalkerScript::everyFrame() {
  if (dead_ || !walk_) return;
  // A run-over civilian: the crash detection set its animator's "Dead".
  if (animator_ && animator_->getBool("Dead")) {
    dead_ = true;
    animator_->setBool("Walk", false);
    return;
  }
  // Looked up again each frame while there is no bus, so one that appears late is still noticed.
  if (!bus_) bus_ = engine().findWithTag("Car");
  const float busDistance =
      bus_ ? bl::length(bl::xz(bus_->transform().position() - transform().position())) : kRoadWalkerNoBus;
  walk_->step(engine().time().deltaTime(), busDistance);
  pose();
}

void RoadWalkerScript::pose() {
  // CrossingWalk keeps its length at 0.1 m or more, so equal sides cannot divide by zero. At 3 m
  // of 12 m the share is 0.25.
  const float share = walk_->along() / walk_->length();
  transform().setPosition(sideA + (sideB - sideA) * share);
  const bl::Vec2 way = bl::xz(sideB - sideA) * walk_->direction();
  transform().setEulerAngles({0, std::atan2(way.x, way.y) * bl::kRad2Deg, 0});
  if (animator_) animator_->setBool("Walk", walk_->onRoad());
}

}  // namespace busline
