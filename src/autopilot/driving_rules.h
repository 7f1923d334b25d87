#pragma once
// The autopilot's driving rules as plain functions of the bus's pose and the
// path: where to steer (pure pursuit), how fast to go (curvature ahead, the
// stop at the end, obstacles) and whether the bus stands in a bay.
#include <array>

#include "autopilot/drive_path.h"
#include "content/city/city_geometry.h"
#include "platform/math/vec.h"

namespace busline {

struct DrivingSettings {
  float cruiseSpeed = 45;           // km/h on a straight road
  float rightAngleSpeed = 16;       // km/h through a turn of 90 degrees
  float uTurnSpeed = 9;             // km/h through a turn of 180 degrees
  float turnWindow = 22;            // m of path whose bends count as one turn
  float planBraking = 2;            // m/s^2 the bus is asked to slow down by
  float speedLookAhead = 70;        // m of path checked for turns ahead
  float parkingSpeed = 7;           // km/h over the last metres into a bay
  float parkingSlowdown = 12;       // m before the stop where the parking speed starts
  float obstacleClearance = 6;      // m kept between the bus's front and what is ahead
  float obstacleBraking = 3;        // m/s^2 for stopping short of an obstacle
  float minLookAhead = 6;           // m from the bus's middle to the steering target at walking pace
  float maxLookAhead = 14;          // m at cruising speed
  float lookAheadPerSpeed = 0.55f;  // s: the target moves this much further per m/s
  float bayHeadingTolerance = 20;   // degrees between the bus and the bay's way that still counts
};

// Plan-view pose of a bus: the middle between its axles, its heading (deg) and wheelbase (m).
struct BusPose {
  bl::Vec2 middle;
  float heading = 0;
  float wheelbase = 6;
  bl::Vec2 forward() const { return headingVector(heading); }
  bl::Vec2 rearAxle() const { return middle - forward() * (wheelbase / 2); }
  bl::Vec2 frontAxle() const { return middle + forward() * (wheelbase / 2); }
};

// Pure pursuit: the steering value (-1 full left .. 1 full right) that puts the bus on an arc
// through `target`, with `lockDeg` the steer angle at full steering. The arc starts at the rear
// axle, which follows it without sliding; backwards the steering is mirrored.
float pursuitSteering(const BusPose& bus, bl::Vec2 target, float lockDeg, bool reversing = false);

// km/h through a turn of `turnDeg` degrees.
float cornerSpeed(float turnDeg, const DrivingSettings& settings);
// km/h from which the bus stops within `metres` at `braking` m/s^2 (0 for no room).
float speedToStopWithin(float metres, float braking);
// km/h allowed at `s` on the path: the turns ahead and, with `stopAt`, a stop at that distance along.
float speedAhead(const DrivePath& path, float s, float stopAt, const DrivingSettings& settings);
// How far ahead the steering target lies (m from the bus's middle) at `speedKmh`.
float lookAhead(float speedKmh, const DrivingSettings& settings);

// Every wheel's contact inside the bay and, with the direction test, the bus facing the bay's way.
bool standsInBay(const std::array<bl::Vec2, 4>& wheels, float busHeading, const OrientedRect& bay,
                 bool directionTest, const DrivingSettings& settings);

}  // namespace busline
