/*
 * Measures how a bus template drives by running it through separate trials in the live engine, one
 * fixed physics step per frame. measureHandling lays out the ground, then each trial spawns its
 * own bus, feeds it DriveInput values and writes its results into the shared HandlingFigures.
 * Buses and ground are destroyed by their destructors, so a trial may return early at any point. A
 * goal that is not reached leaves its figure at its initial value.
 */
#include "vehicle/handling_trials.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "vehicle/car_control.h"

namespace busline {

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;                   // s, one physics step
constexpr float kSlopeDegrees = 2.8624f;         // a 5 % grade
constexpr bl::Vec3 kSlopeCentre{-300, 3.5f, 0};  // top of the slope's middle, clear of the flat ground
constexpr float kTurnSpeed = 8;                  // km/h for the turning circle
constexpr float kFullLockEntry = 40;             // km/h

int stepsFor(float seconds) {
  // Rounds instead of truncating, because a quotient such as 1 / 0.02f may land just under 50 and
  // would lose a step.
  return static_cast<int>(std::lround(seconds / kStep));
}

// Unsigned angle in degrees, 0 to 180, between the level parts of two vectors; 0 when either has
// almost no level part. The clamp keeps rounding from pushing the cosine past 1, where acos gives
// NaN.
float horizontalAngle(bl::Vec3 a, bl::Vec3 b) {
  const bl::Vec2 p = bl::xz(a), q = bl::xz(b);
  if (bl::length(p) < 1e-4f || bl::length(q) < 1e-4f) return 0;
  const float c = std::clamp(bl::dot(bl::normalized(p), bl::normalized(q)), -1.0f, 1.0f);
  return std::acos(c) * bl::kRad2Deg;
}

// Degrees from +z towards +x: 0 facing +z, 90 facing +x. It jumps between 180 and -180, so
// differences have to go through deltaAngle.
float headingOf(const bl::Transform& t) {
  const bl::Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * bl::kRad2Deg;
}

// Flat ground and a slope, for the length of the trials.
class TrialGround {
 public:
  explicit TrialGround(bl::Engine& engine) : engine_(engine) {
    // The box is 2 m thick and centred at y = -1, which puts its top at y = 0. It reaches 2000 m
    // from the origin each way.
    add("Handling Ground", {0, -1, 0}, {}, {4000, 2, 4000});
    // Rises along +z; its middle's top is at kSlopeCentre.
    const bl::Quat tilt = bl::fromEuler(-kSlopeDegrees, 0, 0);
    // Half the 1 m thickness is taken off along the tilted down axis, not the world's, so that the
    // top face passes exactly through kSlopeCentre.
    add("Handling Slope", kSlopeCentre + tilt * bl::Vec3{0, -0.5f, 0}, {-kSlopeDegrees, 0, 0}, {40, 1, 120});
  }
  ~TrialGround() {
    for (bl::Object* o : objects_) engine_.destroyImmediate(o);
  }
  TrialGround(const TrialGround&) = delete;
  TrialGround& operator=(const TrialGround&) = delete;

 private:
  void add(const char* name, bl::Vec3 position, bl::Vec3 euler, bl::Vec3 size) {
    bl::Object* o = engine_.createObject(name, nullptr, false);
    o->transform().setPosition(position);
    o->transform().setEulerAngles(euler);
    o->addComponent<bl::BoxCollider>()->setSize(size);
    // Switched on only after the pose and the collider size are set.
    o->setActive(true);
    objects_.push_back(o);
  }
  bl::Engine& engine_;
  std::vector<bl::Object*> objects_;
};

// One bus for one trial, driven step by step.
class TrialBus {
 public:
  // May leave the bus unusable when the template or its parts are missing, so a trial has to check
  // ready() before anything else: the other methods use the pointers unchecked.
  TrialBus(bl::Engine& engine, const std::string& path, HandlingFigures& figures, bl::Vec3 position,
           bl::Vec3 euler = {})
      : engine_(engine), figures_(figures) {
    bus_ = engine.instantiate(path);
    if (!bus_) return;
    bus_->transform().setPosition(position);
    bus_->transform().setEulerAngles(euler);
    car_ = bus_->getComponent<CarControl>();
    body_ = bus_->getComponent<bl::RigidBody>();
    if (!car_ || !body_) {
      engine.log().error("handling trials: '" + path + "' has no CarControl and rigid body on its root");
      return;
    }
    // One frame for the first-frame steps, then the drive begins as a level hands the bus over.
    engine.runFrame(kStep);
    bus_->sendMessage("EnableSounds");
  }
  ~TrialBus() {
    if (bus_) engine_.destroyImmediate(bus_);
  }
  TrialBus(const TrialBus&) = delete;
  TrialBus& operator=(const TrialBus&) = delete;

  bool ready() const { return car_ && body_; }
  void step(DriveInput input) {
    car_->applyInput(input);
    // Times the engine's frame alone, without applyInput. microsecondsPerStep holds a running sum
    // over all trials until measureHandling divides it by `steps`.
    const Clock::time_point start = Clock::now();
    engine_.runFrame(kStep);
    figures_.microsecondsPerStep += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    ++figures_.steps;
  }
  void hold(DriveInput input, float seconds) {
    for (int i = 0; i < stepsFor(seconds); ++i) step(input);
  }
  float speed() const { return car_->Speed; }
  // Settles for a second, then full throttle up to `kmh` (km/h) within 40 s; false when it never gets there.
  bool settleAndReach(float kmh) {
    hold({}, 1);
    for (int i = 0; i < stepsFor(40) && speed() < kmh; ++i) step({1, 0, false});
    return speed() >= kmh;
  }
  // Signed, in the body's velocity units: it drops below 0 once the bus rolls backwards, which is
  // how stop() finds the end of braking.
  float forwardSpeed() const { return bl::dot(body_->velocity(), bus_->transform().forward()); }
  bl::Vec3 position() const { return bus_->transform().position(); }
  bl::Transform& transform() const { return bus_->transform(); }
  bl::Vec3 velocity() const { return body_->velocity(); }
  CarControl& car() const { return *car_; }

 private:
  bl::Engine& engine_;
  HandlingFigures& figures_;
  bl::Object* bus_ = nullptr;
  CarControl* car_ = nullptr;
  bl::RigidBody* body_ = nullptr;
};

// 200 m in from the ground's -z edge, leaving 3800 m ahead for a bus facing +z.
constexpr bl::Vec3 kStart{0, 0, -1800};

void accelerate(bl::Engine& engine, const std::string& path, HandlingFigures& f) {
  TrialBus bus(engine, path, f, kStart);
  if (!bus.ready()) return;
  bus.hold({}, 1);
  std::vector<float> perSecond;
  for (int i = 0; i < stepsFor(90); ++i) {
    bus.step({1, 0, false});
    const float t = static_cast<float>(i + 1) * kStep;
    // The negative start value marks "not reached yet", so only the first crossing of 50 km/h is
    // recorded.
    if (f.zeroToFifty < 0 && bus.speed() >= 50) f.zeroToFifty = t;
    f.topSpeed = std::max(f.topSpeed, bus.speed());
    if ((i + 1) % stepsFor(1) == 0) perSecond.push_back(bus.speed());
    // Top speed is reached once five seconds more add almost nothing.
    const size_t n = perSecond.size();
    // Entries n - 1 and n - 6 are five seconds apart: at 11 s the speed is compared with that at 6
    // s. Waiting for more than ten samples keeps a slow start from passing for top speed.
    if (n > 10 && std::fabs(perSecond[n - 1] - perSecond[n - 6]) < 0.3f) break;
  }
}

void stop(bl::Engine& engine, const std::string& path, HandlingFigures& f) {
  TrialBus bus(engine, path, f, kStart);
  if (!bus.ready()) return;
  if (!bus.settleAndReach(50)) return;
  const bl::Vec3 from = bus.position();
  for (int i = 0; i < stepsFor(30); ++i) {
    // Full reverse throttle acts as the brake. The run ends on the first step without forward
    // motion, so the backing up that would follow is not counted.
    bus.step({-1, 0, false});
    if (bus.forwardSpeed() <= 0) {
      f.stoppingDistance = bl::length(bl::xz(bus.position() - from));
      return;
    }
  }
}

constexpr float kAtRestKmh = 0.5f;    // km/h below which a coasting bus counts as stopped
constexpr float kCoastLimit = 120;    // s
constexpr float kWheelSettle = 0.2f;  // s

void coastDown(bl::Engine& engine, const std::string& path, HandlingFigures& f) {
  TrialBus bus(engine, path, f, kStart);
  if (!bus.ready()) return;
  if (!bus.settleAndReach(50)) return;
  for (int i = 0; i < stepsFor(kCoastLimit); ++i) {
    bus.step({});
    if (bus.speed() < kAtRestKmh) {
      // Counted from the release at 50 km/h, to the nearest whole step.
      f.coastDownTime = static_cast<float>(i + 1) * kStep;
      return;
    }
  }
}

void reverse(bl::Engine& engine, const std::string& path, HandlingFigures& f) {
  // Facing the ground's edge, so that it backs away from it.
  TrialBus bus(engine, path, f, kStart, {0, 180, 0});
  if (!bus.ready()) return;
  bus.hold({}, 1);
  for (int i = 0; i < stepsFor(30); ++i) {
    bus.step({-1, 0, false});
    f.reverseTopSpeed = std::max(f.reverseTopSpeed, bus.speed());
  }
  // Released, it may only slow down, once the spin the motor left in the wheels has gone into the road.
  bus.hold({}, kWheelSettle);
  const float released = bus.speed();
  // Starting from the released speed keeps the gain at 0 or above: a bus that only slows gives 0,
  // one that goes from 20 to 20.4 km/h gives 0.4.
  float most = released;
  for (int i = 0; i < stepsFor(10); ++i) {
    bus.step({});
    most = std::max(most, bus.speed());
  }
  f.reverseCoastGain = most - released;
}

void turn(bl::Engine& engine, const std::string& path, HandlingFigures& f) {
  TrialBus bus(engine, path, f, kStart);
  if (!bus.ready()) return;
  bus.hold({}, 1);
  // Throttle proportional to the missing speed: full at 3 km/h or less, 0.4 at 6 km/h, none from 8
  // km/h up. It never brakes.
  auto throttle = [&bus] { return std::clamp((kTurnSpeed - bus.speed()) * 0.2f, 0.0f, 1.0f); };
  // Settle into the circle: a quarter turn at walking pace.
  float turned = 0, last = headingOf(bus.transform());
  auto track = [&] {
    const float now = headingOf(bus.transform());
    // deltaAngle takes the short way round, so a step from 179 to -179 degrees adds 2 and not 358.
    turned += std::fabs(bl::deltaAngle(last, now));
    last = now;
  };
  for (int i = 0; i < stepsFor(60) && turned < 90; ++i) {
    bus.step({throttle(), 1, false});
    track();
  }
  // Then one full circle of the outer (left) front wheel.
  bl::WheelCollider* outer = bus.car().Wheel_FL.get();
  std::vector<bl::Vec2> points;
  turned = 0;
  for (int i = 0; i < stepsFor(120) && turned < 360; ++i) {
    bus.step({throttle(), 1, false});
    track();
    points.push_back(bl::xz(outer->transform().position()));
  }
  // The centre is the mean of the points, which holds only when they go all the way round; a
  // partial arc would pull it towards the driven side, so no figure is written.
  if (turned < 360 || points.empty()) return;
  bl::Vec2 centre{};
  for (bl::Vec2 p : points) centre += p;
  centre /= static_cast<float>(points.size());
  float radius = 0;
  for (bl::Vec2 p : points) radius += bl::distance(p, centre);
  // Twice the mean distance from the centre, which evens out small wobbles in the path.
  f.turningCircle = 2 * radius / static_cast<float>(points.size());
}

void fullLock(bl::Engine& engine, const std::string& path, HandlingFigures& f) {
  TrialBus bus(engine, path, f, kStart);
  if (!bus.ready()) return;
  bus.hold({}, 1);
  // Unlike settleAndReach, this goes on with whatever speed the bus has after 40 s.
  for (int i = 0; i < stepsFor(40) && bus.speed() < kFullLockEntry; ++i) bus.step({1, 0, false});
  float last = headingOf(bus.transform());
  for (int i = 0; i < stepsFor(6); ++i) {
    bus.step({1, 1, false});
    const bl::Transform& t = bus.transform();
    // The y of the up axis is the cosine of the tilt from vertical, so pitch counts here as well
    // as lean to the side.
    f.fullLockRoll = std::max(f.fullLockRoll, std::acos(std::clamp(t.up().y, -1.0f, 1.0f)) * bl::kRad2Deg);
    // Near standstill the direction of the velocity is mostly noise and would give false slip
    // angles.
    if (bl::length(bl::xz(bus.velocity())) > 1) {
      f.fullLockSlip = std::max(f.fullLockSlip, horizontalAngle(t.forward(), bus.velocity()));
    }
    const float now = headingOf(t);
    // Summed with its sign, unlike in turn(): right is positive, swinging back cancels out, and
    // more than one full turn keeps adding up.
    f.fullLockYaw += bl::deltaAngle(last, now);
    last = now;
  }
}

void handbrakeTurn(bl::Engine& engine, const std::string& path, HandlingFigures& f) {
  TrialBus bus(engine, path, f, kStart);
  if (!bus.ready()) return;
  if (!bus.settleAndReach(50)) return;
  const bl::Vec3 from = bus.position();
  for (int i = 0; i < stepsFor(20); ++i) {
    bus.step({0, 0.5f, true});
    if (bl::length(bl::xz(bus.velocity())) > 1) {
      f.handbrakeSlide =
          std::max(f.handbrakeSlide, horizontalAngle(bus.transform().forward(), bus.velocity()));
    }
    if (bus.speed() < kAtRestKmh) {
      // Straight line from the point where the handbrake went on, not the length of the curved
      // path.
      f.handbrakeDistance = bl::length(bl::xz(bus.position() - from));
      return;
    }
  }
}

void standOnSlope(bl::Engine& engine, const std::string& path, HandlingFigures& f) {
  // Facing up the slope, then down it, on the start brake and then on the parking brake; the root is
  // at ground level.
  for (bool parked : {false, true}) {
    for (float yaw : {0.0f, 180.0f}) {
      // A negative pitch lifts the nose. At yaw 0 the bus faces +z, up the slope; turned by 180 it
      // faces down, so the sign flips to keep it parallel to the surface.
      const float pitch = yaw == 0 ? -kSlopeDegrees : kSlopeDegrees;
      TrialBus bus(engine, path, f, kSlopeCentre + bl::Vec3{0, 0.05f, 0}, {pitch, yaw, 0});
      if (!bus.ready()) return;
      const DriveInput input{0, 0, parked};
      bus.hold(input, 2);
      // The first 2 s let the bus drop the last 5 cm and settle on its springs, so only the
      // movement of the next 10 s counts. The figure keeps the worst of the four stands.
      const bl::Vec3 settled = bus.position();
      bus.hold(input, 10);
      f.slopeCreep = std::max(f.slopeCreep, bl::length(bus.position() - settled));
    }
  }
}

}  // namespace

HandlingFigures measureHandling(bl::Engine& engine, const std::string& templatePath) {
  HandlingFigures f;
  // Declared before the trials run, so the ground outlasts every bus that stands on it.
  TrialGround ground(engine);
  accelerate(engine, templatePath, f);
  stop(engine, templatePath, f);
  coastDown(engine, templatePath, f);
  reverse(engine, templatePath, f);
  turn(engine, templatePath, f);
  fullLock(engine, templatePath, f);
  handbrakeTurn(engine, templatePath, f);
  standOnSlope(engine, templatePath, f);
  // Turns the summed time into a mean; with no usable bus there are no steps to divide by.
  if (f.steps > 0) f.microsecondsPerStep /= f.steps;
  return f;
}

}  // namespace busline
