#include "autopilot/autopilot.h"

#include <algorithm>
#include <cmath>

#include "content/city/city_info.h"
#include "hazards/gangsters_script.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"
#include "state/constants.h"

namespace busline {

using bl::Vec2;

namespace {

constexpr float kStillKmh = 1;          // km/h below which the bus counts as standing
constexpr float kMaxReverseKmh = 7;     // km/h the autopilot reverses at
constexpr float kLookBack = 7;          // m behind the bus's middle that a reverse steers to
constexpr float kRayHeight = 1.3f;      // m above the bus's origin
constexpr float kRayRange = 40;         // m
constexpr float kRearClearance = 5.5f;  // m from the rear axle to what stands behind, when reversing stops
constexpr float kRaySideOffset = 1.1f;  // m either side of the middle ray
constexpr float kGroundNormalY = 0.6f;  // hits facing up more than this are road, not obstacles
constexpr float kOvershoot = 2.5f;      // m past the mark before reversing to it
constexpr float kRetreat = 9;           // m before the mark that a reverse to it goes back to
constexpr float kOnMark = 0.5f;         // m from the mark where the bus is braked to a stop
constexpr float kAtMark = 3;            // m from the mark within which standing in the bay counts
constexpr float kKmhPerMs = 3.6f;
constexpr float kGateOnPath = 10;        // m: a gate this close to the path is passed with it
constexpr float kGateSearch = 400;       // m along the path searched for the next gate
constexpr int kPlainSteeringLayout = 4;  // the control layout steered only by "SetSteerValue"
constexpr float kJoinAhead = 12;         // m ahead on its lane that a bus beside the road joins it
constexpr float kSamePlace = 6;      // m along the path within which a second wait is for the same obstacle
constexpr float kSidestep = 3.5f;    // m to one side that the bus drives round a stuck obstacle: a lane
constexpr float kSidestepLook = 14;  // m ahead where the way round is looked for
constexpr float kSidestepRoom = 25;  // m of free way needed beside the obstacle
constexpr float kPastObstacle = 15;  // m past it before driving back onto the path
constexpr float kGiveWayDistance = 9;
constexpr float kHuntAhead = 35;     // m along the path that a gangster beside it is driven at from
constexpr float kHuntReach = 7;      // m beside the path that it may stand
constexpr float kHuntInside = 0.8f;  // m from the bus's middle to where it meets the gangster
constexpr float kHuntLead = 12;      // m before it that the bus starts to steer over
constexpr float kHuntPast = 5;       // m past it before driving back onto the path
constexpr float kHuntKmh =
    18;  // km/h while driving at one  // m reversed to leave the reach of a traffic car's sensor
constexpr float kStillInBay = 2;  // m outside a bay's edges that the bus still counts as in it

}  // namespace

const char* Autopilot::stateName() const {
  switch (state_) {
    case State::Waiting:
      return "waiting";
    case State::Driving:
      return "driving";
    case State::Backing:
      return "backing";
    case State::Parked:
      return "parked";
    case State::Off:
      return "off";
  }
  return "?";
}

void Autopilot::stop(const std::string& problem) {
  if (!problem.empty()) engine().log().error("Autopilot on '" + object().path() + "': " + problem);
  problem_ = problem;
  state_ = State::Off;
}

bool Autopilot::takeBus() {
  if (car_ && input_ && body_) return true;
  bl::Object* hub = engine().find("InputManager");
  input_ = hub ? hub->getComponent<InputManager>() : nullptr;
  car_ = input_ ? input_->car() : nullptr;
  body_ = car_ ? car_->object().getComponent<bl::RigidBody>() : nullptr;
  if (!car_ || !body_ || !car_->Wheel_FL || !car_->Wheel_FR || !car_->Wheel_RL || !car_->Wheel_RR)
    return false;
  lastMiddle_ = pose().middle;
  return true;
}

bool Autopilot::readGoals() {
  if (goalsRead_) return goals_.found();
  goalsRead_ = true;
  goals_ = LevelGoals::find(engine());
  if (auto* gangs = engine().findObjectOfType<GangstersScript>()) gangsters_ = &gangs->object();
  auto* info = engine().findObjectOfType<CityInfo>();
  city_ = info ? info->model : nullptr;
  if (!goals_.found()) stop("nothing to drive to: " + goals_.problem());
  return goals_.found();
}

void Autopilot::replan() {
  const BusPose bus = pose();
  bay_ = goals_.currentBay();
  const std::vector<GateGoal> gates = goals_.gatesLeft();
  // Still standing in the bay of the spot just done: out of it along its own lane first.
  std::optional<BayGoal> leaving;
  if (leftBay_ && leftBay_->area.contains(bus.middle, kStillInBay)) leaving = leftBay_;
  leftBay_.reset();
  plan_ = planDrive(city_->lanes, bus.middle, bus.heading, gates, bay_, kJoinAhead, leaving);
  progress_ = 0;
  gatesBeforePlan_ = goals_.gatesPassed();
  gateAlong_.clear();
  float from = 0;
  for (const GateGoal& gate : gates) {
    const float at = plan_.path.nearest(gate.point, from, from + kGateSearch);
    const bool onPath = bl::distance(plan_.path.pointAt(at), gate.point) <= kGateOnPath;
    gateAlong_.push_back(onPath ? at : bl::kInfinity);
    if (onPath) from = at;
  }
  stuckFor_ = waitingFor_ = 0;
  if (!plan_.error.empty()) stop("no path to drive: " + plan_.error);
}

void Autopilot::passGatesBehind() {
  for (;;) {
    // A gate the path passes nowhere near is counted with the next one it does pass.
    size_t k = static_cast<size_t>(goals_.gatesPassed() - gatesBeforePlan_);
    size_t last = k;
    while (last < gateAlong_.size() && !std::isfinite(gateAlong_[last])) ++last;
    if (last >= gateAlong_.size() || progress_ < gateAlong_[last]) return;
    for (; k <= last; ++k) goals_.passNextGate();
    attempts_ = 0;
  }
}

void Autopilot::everyFrame() {
  if (state_ == State::Off) return;
  const bool dialogOpen = dialogs_.update(engine(), engine().time().timePrecise());
  if (!takeBus()) return;
  if (Constants::isLevelComplete || Constants::isLevelFail) {
    handOver(Pedal::None, Constants::isLevelComplete, 0);
    state_ = State::Off;
    return;
  }
  if (!readGoals()) return;
  const Vec2 middle = pose().middle;
  // Getting past a gate is progress: the tries at getting on start afresh.
  if (goals_.update(lastMiddle_, middle)) attempts_ = 0;
  lastMiddle_ = middle;
  // While a dialog is open or the game holds the bus (a spot's sequence), hands off the controls.
  if (dialogOpen || body_->isKinematic()) {
    // Taken over in the bay of a spot that is not the last: that spot is done once the bus is
    // handed back. The bus may still be creeping to the mark when the bay takes it.
    const bool takenInBay = body_->isKinematic() && bay_ && inBay(pose());
    if (bay_ && !goals_.onLastSpot() && (state_ == State::Parked || takenInBay)) heldAtSpot_ = true;
    if (state_ != State::Parked || heldAtSpot_) handOver(Pedal::None, false, 0);
    return;
  }
  if (heldAtSpot_) {
    heldAtSpot_ = false;
    leftBay_ = bay_;
    goals_.finishSpot();
    plan_ = {};
    state_ = State::Waiting;
  }
  if (plan_.path.empty()) {
    replan();
    if (state_ == State::Off) return;
    if (plan_.path.empty()) {
      // Every gate and spot is behind the bus: nothing is left to drive to.
      handOver(Pedal::None, true, 0);
      stop("");
      return;
    }
    state_ = State::Driving;
  }
  const float dt = engine().time().deltaTime();
  switch (state_) {
    case State::Waiting:
      state_ = State::Driving;
      [[fallthrough]];
    case State::Driving:
      drive(dt);
      break;
    case State::Backing:
      backUp(dt);
      break;
    case State::Parked:
      holdParked();
      break;
    case State::Off:
      break;
  }
}

void Autopilot::drive(float dt) {
  if (holdFor_ > 0) {
    holdFor_ -= dt;
    handOver(Pedal::None, true, 0);
    return;
  }
  const BusPose bus = pose();
  const float speed = signedSpeed();
  progress_ = plan_.path.nearest(bus.middle, progress_ - 2, progress_ + 25);
  passGatesBehind();
  const float left = plan_.stopAt - progress_;
  const bool standing = std::fabs(speed) < kStillKmh;
  const bool inTheBay = inBay(bus);
  if (standing && left < kAtMark && (bay_ ? inTheBay : left < 1)) {
    state_ = State::Parked;
    holdParked();
    return;
  }
  if (bay_ && left < -kOvershoot) {
    startBacking(0, kRetreat);
    return;
  }
  if (sidestep_ != 0 && progress_ > sidestepUntil_) sidestep_ = 0;
  const bool hunting = huntGangster();
  const Vec2 target = aimAt(progress_ + lookAhead(std::fabs(speed), settings));
  const float steering = pursuitSteering(bus, target, car_->steeringLockAt(std::fabs(speed)));
  float wanted = speedAhead(plan_.path, progress_, plan_.stopAt, settings);
  if (inTheBay && left < kOnMark) wanted = 0;
  if (hunting) wanted = std::min(wanted, kHuntKmh);
  const float room = obstacleDistance(bus, target, false) - settings.obstacleClearance;
  const float obstacleSpeed = speedToStopWithin(room, settings.obstacleBraking);
  const bool blocked = obstacleSpeed < wanted && obstacleSpeed < kStillKmh;
  wanted = std::min(wanted, obstacleSpeed);

  Pedal pedal = Pedal::None;
  bool handbrake = false;
  if (wanted < 0.5f) {
    pedal = speed > 0.3f ? Pedal::Reverse : Pedal::None;
    handbrake = !(speed > 0.3f);
  } else if (speed < wanted - 1.5f) {
    pedal = Pedal::Accelerator;
  } else if (speed > wanted + 2.5f && speed > 0.5f) {
    pedal = Pedal::Reverse;
  }
  handOver(pedal, handbrake, steering);

  // Stuck against something, waiting too long behind it, or stopped short of the bay's
  // mark without standing in it: back up along the path and try again.
  stuckFor_ = pedal == Pedal::Accelerator && standing ? stuckFor_ + dt : 0;
  waitingFor_ = blocked && standing ? waitingFor_ + dt : 0;
  if (stuckFor_ > stuckSeconds) {
    // Stuck twice at one place, on something the rays pass over: further back, and a fresh line.
    replanAfterBacking_ = std::fabs(progress_ - stuckAt_) < kSamePlace;
    stuckAt_ = progress_;
    if (replanAfterBacking_) {
      startBacking(2 * giveWaySeconds, 0, true);
    } else {
      startBacking(backingSeconds, 0);
    }
  } else if (waitingFor_ > waitSeconds) {
    // What stands ahead may be a car waiting for the bus to leave its way: back out of its
    // reach and give it time to go. Still there after that, it is stuck: drive round it.
    sidestepAfterBacking_ = std::fabs(progress_ - gaveWayAt_) < kSamePlace;
    gaveWayAt_ = progress_;
    startBacking(2 * giveWaySeconds, 0, true);
  } else if (bay_ && standing && wanted < 0.5f && !blocked && left < kAtMark && !inTheBay) {
    startBacking(0, kRetreat);
  }
}

bool Autopilot::isGangsterPart(const bl::Object* o) const {
  for (const bl::Transform* t = o ? &o->transform() : nullptr; t; t = t->parent()) {
    if (&t->object() == gangsters_.get()) return true;
  }
  return false;
}

bool Autopilot::huntGangster() {
  if (!gangsters_) return false;
  const bl::Transform& group = gangsters_->transform();
  float nearestAlong = bl::kInfinity, side = 0;
  for (int i = 0; i < group.childCount(); ++i) {
    const Vec2 at = bl::xz(group.child(i)->position());
    const float along = plan_.path.nearest(at, progress_, progress_ + kHuntAhead);
    if (along <= progress_ + 1 || along >= progress_ + kHuntAhead || along >= nearestAlong) continue;
    const float off = bl::dot(at - plan_.path.pointAt(along), rightOf(plan_.path.directionAt(along)));
    if (std::fabs(off) > kHuntReach) continue;
    nearestAlong = along;
    side = off;
  }
  if (!std::isfinite(nearestAlong)) return false;
  // The bus's side over the gangster's feet, not its middle: it runs it over without mounting the kerb far.
  sidestep_ = side - std::copysign(std::min(kHuntInside, std::fabs(side)), side);
  sidestepFrom_ = nearestAlong - kHuntLead;
  sidestepUntil_ = nearestAlong + kHuntPast;
  return true;
}

Vec2 Autopilot::aimAt(float along) const {
  const Vec2 p = plan_.path.pointAt(along);
  if (sidestep_ == 0 || along < sidestepFrom_ || along > sidestepUntil_) return p;
  return p + rightOf(plan_.path.directionAt(along)) * sidestep_;
}

bool Autopilot::trySidestep(const BusPose& bus) {
  const float blockedAt = obstacleDistance(bus, aimAt(progress_ + kSidestepLook), false);
  const float along = progress_ + kSidestepLook;
  // The way round must reach well past what blocks the path.
  float bestSide = 0, bestRoom = std::min(blockedAt, kRayRange) + kSidestepRoom;
  for (float side : {-kSidestep, kSidestep}) {
    const Vec2 aim = plan_.path.pointAt(along) + rightOf(plan_.path.directionAt(along)) * side;
    const float room = obstacleDistance(bus, aim, false);
    if (room > bestRoom) bestSide = side, bestRoom = room;
  }
  if (bestSide == 0 || ++attempts_ > maxAttempts) return false;
  sidestep_ = bestSide;
  sidestepFrom_ = progress_;
  // Back onto the path well past what stood in the way, and before the bay.
  sidestepUntil_ =
      std::min(progress_ + std::min(blockedAt, kRayRange) + kPastObstacle, plan_.stopAt - kPastObstacle);
  waitingFor_ = stuckFor_ = 0;
  return true;
}

void Autopilot::startBacking(float seconds, float untilLeft, bool givingWay) {
  if (++attempts_ > maxAttempts) {
    handOver(Pedal::None, true, 0);
    stop("gave up after " + std::to_string(maxAttempts) + " tries at getting on");
    return;
  }
  state_ = State::Backing;
  backingLeft_ = seconds;
  backUntilLeft_ = untilLeft;
  giveWayTo_.reset();
  if (givingWay) giveWayTo_ = progress_ - kGiveWayDistance;
  stuckFor_ = waitingFor_ = 0;
}

void Autopilot::backUp(float dt) {
  const BusPose bus = pose();
  const float speed = signedSpeed();
  progress_ = plan_.path.nearest(bus.middle, progress_ - 15, progress_ + 3);
  const Vec2 target = plan_.path.pointAt(progress_ - kLookBack);
  const float steering = pursuitSteering(bus, target, car_->steeringLockAt(std::fabs(speed)), true);
  handOver(speed > -kMaxReverseKmh ? Pedal::Reverse : Pedal::None, false, steering);
  backingLeft_ -= dt;
  const bool timeUp = backUntilLeft_ <= 0 && backingLeft_ <= 0;
  const bool farEnough = backUntilLeft_ > 0 && plan_.stopAt - progress_ >= backUntilLeft_;
  // Something close behind ends the reverse early: better another try forwards than a knock.
  const bool blockedBehind = obstacleDistance(bus, target, true) < kRearClearance;
  const bool gaveWay = giveWayTo_ && progress_ <= *giveWayTo_;
  if (timeUp || farEnough || blockedBehind || gaveWay || progress_ <= 0) {
    state_ = State::Driving;
    if (replanAfterBacking_) {
      plan_ = {};
    } else if (giveWayTo_ && !(sidestepAfterBacking_ && trySidestep(bus))) {
      holdFor_ = giveWaySeconds;
    }
    giveWayTo_.reset();
    sidestepAfterBacking_ = replanAfterBacking_ = false;
  }
}

void Autopilot::holdParked() {
  handOver(Pedal::None, true, 0);
  // Pushed out of the bay: drive back in.
  if (bay_ && !inBay(pose())) state_ = State::Driving;
}

void Autopilot::handOver(Pedal pedal, bool handbrake, float steering) {
  InputManager& in = *input_;
  switch (pedal) {
    case Pedal::Accelerator:
      in.ReverseUp(nullptr);
      in.AcceleratorDown(nullptr);
      break;
    case Pedal::Reverse:
      in.AcceleratorUp(nullptr);
      in.ReverseDown(nullptr);
      break;
    case Pedal::None:
      in.AcceleratorUp(nullptr);
      in.ReverseUp(nullptr);
      break;
  }
  if (handbrake) {
    in.HandbrakeDown();
  } else {
    in.HandbrakeUp();
  }
  // The on-screen steering wheel's way in, without the steering buttons' rule on top.
  if (in.controlMode() != kPlainSteeringLayout - 1) in.SwitchControls(kPlainSteeringLayout);
  in.SetSteerValue(steering);
}

BusPose Autopilot::pose() const {
  const std::array<Vec2, 4> w = wheelContacts();
  const Vec2 front = (w[0] + w[1]) * 0.5f, rear = (w[2] + w[3]) * 0.5f;
  BusPose bus;
  bus.middle = (front + rear) * 0.5f;
  bus.heading = car_->transform().eulerAngles().y;
  bus.wheelbase = std::max(bl::distance(front, rear), 1.0f);
  return bus;
}

std::array<Vec2, 4> Autopilot::wheelContacts() const {
  return {bl::xz(car_->Wheel_FL->transform().position()), bl::xz(car_->Wheel_FR->transform().position()),
          bl::xz(car_->Wheel_RL->transform().position()), bl::xz(car_->Wheel_RR->transform().position())};
}

float Autopilot::signedSpeed() const {
  return bl::dot(body_->velocity(), car_->transform().forward()) * kKmhPerMs;
}

bool Autopilot::inBay(const BusPose& bus) const {
  // Always facing the bay's way, as a player parks: some spots test it.
  return bay_ && standsInBay(wheelContacts(), bus.heading, bay_->area, true, settings);
}

float Autopilot::obstacleDistance(const BusPose& bus, Vec2 target, bool reversing) {
  auto* physics = engine().system<bl::PhysicsWorld>();
  if (!physics) return bl::kInfinity;
  // From the leading axle towards the steering target, in three rays across the bus's width.
  const Vec2 from = reversing ? bus.rearAxle() : bus.frontAxle();
  const Vec2 heading = reversing ? -bus.forward() : bus.forward();
  Vec2 way = target - from;
  // A target beside or behind the leading axle (a path's start) gives no way to look: straight on.
  way =
      bl::length(way) > 0.5f && bl::dot(bl::normalized(way), heading) > 0.5f ? bl::normalized(way) : heading;
  const float height = car_->transform().position().y + kRayHeight;
  bl::RayQuery query;
  query.maxDistance = kRayRange;
  query.hitTriggers = false;
  query.ignoreBody = body_.get();
  float nearest = bl::kInfinity;
  for (float offset : {0.0f, -kRaySideOffset, kRaySideOffset}) {
    const Vec2 start = from + rightOf(bus.forward()) * offset;
    bl::RaycastHit hit;
    if (!physics->raycast(bl::fromXZ(start, height), bl::fromXZ(way, 0), hit, query)) continue;
    if (hit.normal.y > kGroundNormalY || isGangsterPart(hit.object)) continue;
    if (hit.distance < nearest && hit.object) obstacle_ = hit.object->path();
    nearest = std::min(nearest, hit.distance);
  }
  if (!std::isfinite(nearest)) obstacle_.clear();
  return nearest;
}

void Autopilot::describe(bl::TypeBuilder<Autopilot>& t) {
  using Self = Autopilot;
  t.field("stuckSeconds", &Self::stuckSeconds)
      .field("waitSeconds", &Self::waitSeconds)
      .field("backingSeconds", &Self::backingSeconds)
      .field("giveWaySeconds", &Self::giveWaySeconds)
      .field("maxAttempts", &Self::maxAttempts)
      .readout("state", [](const Self& a) { return std::string(a.stateName()); })
      .readout("parked", [](const Self& a) { return a.parked(); })
      .readout("gatesPassed", [](const Self& a) { return a.gatesPassed(); })
      .readout("gateCount", [](const Self& a) { return a.gateCount(); })
      .readout("spotsDone", [](const Self& a) { return a.spotsDone(); })
      .readout("dialogClicks", [](const Self& a) { return a.dialogClicks(); })
      .readout("problem", [](const Self& a) { return a.problem(); })
      .readout("obstacle", [](const Self& a) { return a.obstacle_; });
}

}  // namespace busline
