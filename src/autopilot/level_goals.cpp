/*
 * Reads the goals from the scene once and then tracks progress through them with two indices.
 * `find` fills the gate and spot lists from the children of the active level, or leaves a text in
 * `problem_` that makes `found` false. `update` moves `nextGate_` on, from the bus's moves and
 * from the state of the gate objects, while `nextSpot_` waits for `finishSpot`. Neither index goes
 * back, so goals are taken in child order.
 */
#include "autopilot/level_goals.h"

#include <cmath>

#include "content/city/city_info.h"
#include "content/route/route_planner.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

using bl::Vec2;

namespace {

constexpr float kGateHalfWidth = 9;       // m each side of a gate's middle where crossing its plane counts
constexpr float kSpotOnBay = 2;           // m between a spot and the middle of its bay
const Vec2 kBusSizedBay{2.2f, 8};         // m, half sizes of a bay made for a spot without one
constexpr float kGateCrossingDepth = 15;  // m: a move from further behind a gate is not a crossing

float headingOfObject(const bl::Object& o) {
  return o.transform().eulerAngles().y;
}

// The first child with its own switch on wins, and later ones are ignored. `problem` is written
// only when null is returned, which keeps `found` true on success.
bl::Object* activeLevel(bl::Engine& engine, std::string& problem) {
  bl::Object* levels = engine.find("Levels");
  if (!levels) {
    problem = "the scene has no object 'Levels'";
    return nullptr;
  }
  for (bl::Transform* child : levels->transform().children()) {
    if (child->object().activeSelf()) return &child->object();
  }
  problem = "no level under '" + levels->path() + "' is switched on";
  return nullptr;
}

BayGoal busSizedBay(const bl::Object& spot, const CityModel& city) {
  BayGoal bay;
  bay.area = {bl::xz(spot.transform().position()), kBusSizedBay, headingOfObject(spot)};
  const LanePlace lane = RoutePlanner(city.lanes).nearestLane(bay.area.center, bay.area.heading);
  bay.accessLane = lane.lane;
  // A negative index means no lane: `accessLane` then carries it and `accessPoint` keeps its
  // default.
  if (lane.lane >= 0) {
    const LaneSegment& s = city.lanes.segment(lane.lane);
    bay.accessPoint = s.start + s.direction * lane.along;
  }
  return bay;
}

}  // namespace

// A distance of exactly 2 m still counts. The first match in city order wins, with a destination's
// main bay tried before its fuel bay.
std::optional<BayGoal> bayAt(const CityModel& city, Vec2 spot) {
  auto goal = [](const Bay& b) { return BayGoal{b.area, b.accessLane, b.accessPoint}; };
  for (const Destination& d : city.destinations) {
    if (bl::distance(d.bay.area.center, spot) <= kSpotOnBay) return goal(d.bay);
    if (d.hasFuelBay && bl::distance(d.fuelBay.area.center, spot) <= kSpotOnBay) return goal(d.fuelBay);
  }
  return std::nullopt;
}

LevelGoals LevelGoals::find(bl::Engine& engine) {
  LevelGoals goals;
  auto* info = engine.findObjectOfType<CityInfo>();
  if (!info || !info->model) {
    goals.problem_ = "the scene has no city with lanes to plan on";
    return goals;
  }
  bl::Object* level = activeLevel(engine, goals.problem_);
  if (!level) return goals;
  if (bl::Transform* route = level->transform().find("Route")) {
    for (bl::Transform* gate : route->children()) {
      goals.gates_.push_back({&gate->object(), {bl::xz(gate->position()), headingOfObject(gate->object())}});
    }
  }
  if (bl::Transform* spots = level->transform().find("Spots")) {
    for (bl::Transform* spot : spots->children()) {
      std::optional<BayGoal> bay = bayAt(*info->model, bl::xz(spot->position()));
      goals.spots_.push_back(bay ? *bay : busSizedBay(spot->object(), *info->model));
    }
  }
  if (goals.gates_.empty() && goals.spots_.empty()) {
    goals.problem_ = "'" + level->path() + "' has neither gates under 'Route' nor spots under 'Spots'";
  }
  return goals;
}

std::optional<BayGoal> LevelGoals::currentBay() const {
  if (nextSpot_ >= spotCount()) return std::nullopt;
  return spots_[nextSpot_];
}

std::vector<GateGoal> LevelGoals::gatesLeft() const {
  std::vector<GateGoal> left;
  for (size_t i = nextGate_; i < gates_.size(); ++i) left.push_back(gates_[i].goal);
  return left;
}

// A gate that is hidden but was never seen active is still to come, so being inactive is not
// enough. An empty reference counts as gone at once.
bool LevelGoals::gone(const Gate& gate) const {
  return !gate.object || (gate.seenActive && !gate.object->activeInHierarchy());
}

bool LevelGoals::update(Vec2 before, Vec2 now) {
  // Gates after the next one are watched too, since one may be shown and switched off again before
  // its turn comes.
  for (size_t i = nextGate_; i < gates_.size(); ++i) {
    Gate& gate = gates_[i];
    if (gate.object && gate.object->activeInHierarchy()) gate.seenActive = true;
  }
  bool passed = false;
  // One move can pass several gates, but the loop stops at the first one still standing, which
  // keeps the order.
  while (nextGate_ < gateCount()) {
    const Gate& gate = gates_[nextGate_];
    const Vec2 normal = headingVector(gate.goal.heading);
    const float was = bl::dot(before - gate.goal.point, normal);
    const float is = bl::dot(now - gate.goal.point, normal);
    const float aside = std::fabs(bl::dot(now - gate.goal.point, rightOf(normal)));
    // From 0.5 m behind to 0.3 m past the plane, 4 m aside, is a crossing. A jump from 20 m behind
    // is not, nor is a pass 10 m aside.
    const bool crossed = was < 0 && is >= 0 && was > -kGateCrossingDepth && aside <= kGateHalfWidth;
    if (!crossed && !gone(gate)) break;
    ++nextGate_;
    passed = true;
  }
  return passed;
}

}  // namespace busline
