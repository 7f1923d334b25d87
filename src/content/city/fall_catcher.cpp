/*
 * Rescues vehicles that drop under the city and lets messages place or turn the tagged car. Every
 * physics step checks the bodies in watched_, a list that refresh() rebuilds each time
 * refreshInterval has passed, and hands any moving body below killHeight to recover(), which asks
 * the city model for a lane. PlaceCar() and FaceCar() look the car up by tag themselves, so they
 * do not depend on a refresh. All pose changes go through putAt().
 */
#include "content/city/fall_catcher.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "content/city/city_info.h"
#include "content/city/city_model.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"

namespace busline {

namespace {

constexpr const char* kCarTag = "Car";

std::string format(bl::Vec3 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return text;
}

// Both velocities are cleared because a body that kept its falling speed would carry it into the
// new pose. A kinematic body, or an object without a body, is only moved.
void putAt(bl::Object& o, bl::Vec3 position, bl::Quat rotation) {
  o.transform().setPose(position, rotation);
  if (auto* body = o.getComponent<bl::RigidBody>(); body && !body->isKinematic()) {
    body->setVelocity({});
    body->setAngularVelocity({});
  }
}

struct LanePoint {
  bl::Vec2 point;
  float heading = 0;
  int edge = -1;
};

// Works in the ground plane, where Vec2 y is world z. With no segments the result keeps edge -1,
// so the caller checks for that first; on a tie the earlier segment stays.
LanePoint nearestLanePoint(const CityModel& m, bl::Vec2 p) {
  LanePoint best;
  float bestDistance = 1e30f;
  for (const LaneSegment& s : m.lanes.segments()) {
    const bl::Vec2 d = s.end - s.start;
    const float len2 = bl::dot(d, d);
    // Clamped to the segment's ends: from (0, 0) to (10, 0) with p at (14, 3), 140 / 100 becomes
    // 1, so q is the end and the squared distance is 25. A zero-length segment takes its start
    // instead of dividing by zero.
    const float t = len2 > 0 ? std::clamp(bl::dot(p - s.start, d) / len2, 0.0f, 1.0f) : 0.0f;
    const bl::Vec2 q = s.start + d * t;
    const float dist = bl::sqrLength(p - q);
    if (dist < bestDistance) bestDistance = dist, best = {q, s.heading, s.edge};
  }
  return best;
}

}  // namespace

const CityModel* FallCatcher::model() const {
  const auto* info = object().getComponent<CityInfo>();
  return info ? info->model.get() : nullptr;
}

void FallCatcher::refresh() {
  watched_.clear();
  // A town has thousands of objects: the "Car" is looked for again only once it is gone
  // or retagged, and the wheeled bodies come from the physics world.
  if (!car_ || !car_->activeInHierarchy() || car_->tag() != kCarTag)
    car_ = bl::Ref<bl::Object>(engine().findWithTag(kCarTag));
  auto watch = [&](bl::RigidBody* body) {
    if (!body) return;
    // The car may also be among the wheeled bodies; it is listed once.
    for (const auto& w : watched_) {
      if (w.get() == body) return;
    }
    watched_.emplace_back(body);
  };
  if (car_) watch(car_->getComponent<bl::RigidBody>());
  if (bl::PhysicsWorld* physics = engine().system<bl::PhysicsWorld>()) {
    for (bl::RigidBody* body : physics->wheeledBodies()) watch(body);
  }
}

void FallCatcher::everyPhysicsStep() {
  sinceRefresh_ += engine().time().fixedDeltaTime();
  // sinceRefresh_ starts out huge, so the first step already fills the list.
  if (sinceRefresh_ >= refreshInterval) {
    sinceRefresh_ = 0;
    refresh();
  }
  for (const auto& w : watched_) {
    bl::RigidBody* body = w.get();
    if (body && !body->isKinematic() && body->transform().position().y < killHeight) recover(*body);
  }
  if (car_) carPosition = car_->transform().position();
}

void FallCatcher::recover(bl::RigidBody& body) {
  bl::Object& o = body.object();
  const bl::Vec3 was = o.transform().position();
  const CityModel* m = model();
  std::string where;
  if (m && !m->lanes.segments().empty()) {
    const LanePoint lane = nearestLanePoint(*m, {was.x, was.z});
    putAt(o, {lane.point.x, kRoadHeight + dropHeight, lane.point.y}, bl::fromEuler(0, lane.heading, 0));
    where = m->graph().streets()[m->graph().edge(lane.edge).street].name;
  } else {
    // No roads to go back to: the start pose is the only safe place known.
    const bl::Vec3 start = m ? m->start.position : bl::Vec3{};
    putAt(o, start + bl::Vec3{0, dropHeight, 0}, bl::fromEuler(0, m ? m->start.heading : 0, 0));
    where = "the start";
  }
  ++recoveries;
  engine().log().warning("'" + o.path() + "' fell below the ground at " + format(was) + "; put back on " +
                         where + " at " + format(o.transform().position()));
}

void FallCatcher::PlaceCar(bl::Vec3 position) {
  bl::Object* car = engine().findWithTag(kCarTag);
  if (!car) {
    engine().log().warning("PlaceCar: there is no object tagged \"Car\" to place");
    return;
  }
  putAt(*car, position + bl::Vec3{0, dropHeight, 0}, car->transform().rotation());
}

void FallCatcher::FaceCar(float heading) {
  bl::Object* car = engine().findWithTag(kCarTag);
  if (!car) {
    engine().log().warning("FaceCar: there is no object tagged \"Car\" to turn");
    return;
  }
  putAt(*car, car->transform().position(), bl::fromEuler(0, heading, 0));
}

}  // namespace busline
