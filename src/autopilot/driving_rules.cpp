/*
 * Stateless rules that turn the bus's pose and the path ahead into a steering value, a permitted
 * speed and a parked-or-not answer. Speeds go in and out in km/h, while the braking sums run in
 * m/s and are converted at the edges. The permitted speed starts at cruise and is only ever
 * lowered, by each bend in range and then by the stop.
 */
#include "autopilot/driving_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"

namespace busline {

using bl::Vec2;

namespace {
constexpr float kKmhPerMs = 3.6f;
}

float pursuitSteering(const BusPose& bus, Vec2 target, float lockDeg, bool reversing) {
  if (lockDeg <= 0) return 0;
  const Vec2 facing = reversing ? -bus.forward() : bus.forward();
  const Vec2 toTarget = target - bus.rearAxle();
  const float distance = bl::length(toTarget);
  if (distance < 0.5f) return 0;
  // Angle to the target, positive to the right of the way the bus moves (x right, z forward).
  const Vec2 right = rightOf(facing);
  const float alpha = std::atan2(bl::dot(toTarget, right), bl::dot(toTarget, facing));
  // Pure pursuit: the wheel angle whose arc from the rear axle passes through the target. With a 6
  // m wheelbase and a target 12 m off at 30 degrees right, atan(2 * 6 * 0.5 / 12) is about 26.6
  // degrees, or 0.66 of a 40 degree lock.
  const float steerDeg = std::atan(2 * bus.wheelbase * std::sin(alpha) / distance) * bl::kRad2Deg;
  const float value = std::clamp(steerDeg / lockDeg, -1.0f, 1.0f);
  // Right was taken from the direction of travel, which is the bus's left when reversing, so the
  // sign flips back.
  return reversing ? -value : value;
}

float cornerSpeed(float turnDeg, const DrivingSettings& s) {
  turnDeg = std::clamp(turnDeg, 0.0f, 180.0f);
  if (turnDeg <= 90) return bl::lerp(s.cruiseSpeed, s.rightAngleSpeed, turnDeg / 90);
  return bl::lerp(s.rightAngleSpeed, s.uTurnSpeed, (turnDeg - 90) / 90);
}

float speedToStopWithin(float metres, float braking) {
  return metres > 0 ? std::sqrt(2 * braking * metres) * kKmhPerMs : 0;
}

float speedAhead(const DrivePath& path, float s, float stopAt, const DrivingSettings& settings) {
  float allowed = settings.cruiseSpeed;
  // Each bend ahead, seen as the turn the path makes from just before it.
  for (size_t i = 1; i + 1 < path.points().size(); ++i) {
    const float at = path.alongAt(i);
    // A bend just passed still counts for half a window, so the bus does not speed up while still
    // turning.
    if (at < s - settings.turnWindow / 2) continue;
    if (at > s + settings.speedLookAhead) break;
    const float turnStart = std::max(at - settings.turnWindow / 2, 0.0f);
    const float corner = cornerSpeed(path.turnWithin(turnStart, settings.turnWindow), settings);
    const float room = std::max(turnStart - s, 0.0f);
    // The speed from which planned braking reaches the corner speed in the room left, v² = corner²
    // + 2 * braking * room. A corner at 5 m/s, 48 m of room and 1.5 m/s² give 13 m/s.
    const float fromHere =
        std::hypot(corner / kKmhPerMs, std::sqrt(2 * settings.planBraking * room)) * kKmhPerMs;
    allowed = std::min(allowed, fromHere);
  }
  if (std::isfinite(stopAt)) {
    // Braking down to walking pace, then creeping the last metres onto the mark.
    const float left = stopAt - s;
    // This floor keeps the bus rolling once the braking term falls to 0 short of the mark. It is
    // half the parking speed at 2 m and never below 0.3 of it until the last 0.3 m, where the
    // speed becomes 0.
    const float creep = settings.parkingSpeed * std::clamp(left / 4, 0.3f, 1.0f);
    const float stop =
        left > 0.3f
            ? std::max(speedToStopWithin(left - settings.parkingSlowdown, settings.planBraking), creep)
            : 0.0f;
    allowed = std::min(allowed, stop);
  }
  return allowed;
}

float lookAhead(float speedKmh, const DrivingSettings& s) {
  return std::clamp(s.minLookAhead + s.lookAheadPerSpeed * speedKmh / kKmhPerMs, s.minLookAhead,
                    s.maxLookAhead);
}

bool standsInBay(const std::array<Vec2, 4>& wheels, float busHeading, const OrientedRect& bay,
                 bool directionTest, const DrivingSettings& settings) {
  for (Vec2 w : wheels) {
    if (!bay.contains(w)) return false;
  }
  if (!directionTest) return true;
  return std::fabs(bl::deltaAngle(busHeading, bay.heading)) <= settings.bayHeadingTolerance;
}

}  // namespace busline
