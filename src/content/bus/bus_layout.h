#pragma once
// Where the parts of a bus go, worked out from its parameters: the side
// outline of the body, axles and wheels, window bands, doors and the cab.
// Bus space: x to the right, y up, z forward; the origin is on the ground
// halfway along the body.
#include <vector>

#include "content/bus/bus_params.h"
#include "platform/math/vec.h"

namespace busline {

// One door opening on the right-hand side.
struct BusDoor {
  float front = 0;  // m, z of the opening's front edge
  float rear = 0;   // m, z of its rear edge
};

struct BusLayout {
  float halfLength = 0, halfWidth = 0;          // m
  float frontAxle = 0, rearAxle = 0;            // m, z of each axle
  float wheelX = 0;                             // m from the centre line to the middle of each tyre
  float tyreWidth = 0;                          // m
  float clearance = 0;                          // m, underside of the body
  float archTop = 0;                            // m, top of the wheel arches
  float beltline = 0, windowTop = 0;            // m, bottom and top of the side windows
  float upperBeltline = 0, upperWindowTop = 0;  // m, the upper deck's windows; 0 when there is none
  float doorTop = 0;                            // m
  float suspensionTravel = 0.3f;                // m
  float suspensionTarget = 0.5f;                // rest point along the travel, 0..1
  std::vector<bl::Vec2> profile;             // side outline (z, y), anticlockwise, without the wheel arches
  bl::Vec2 windscreenBottom, windscreenTop;  // (z, y) of the windscreen's edges on the front face
  std::vector<BusDoor> doors;                // front first; the first one is the door that opens
  bl::Vec3 driverEye;                        // where the driver's eyes are: the cab view's camera
  bl::Vec3 steerPosition;                    // centre of the steering wheel
  float steerTilt = 45;                      // degrees the wheel's top leans away from the driver

  // z of the front (or rear) face at height y.
  float frontZAt(float y) const;
  float rearZAt(float y) const;
  // The outline with the wheel arches cut out of its lower edge.
  std::vector<bl::Vec2> profileWithArches(float wheelRadius) const;
  // Height of the top of the suspension above the ground: the wheel then rests on the ground at its target.
  float suspensionTop(float wheelRadius) const;
};

BusLayout layoutFor(const BusParams& params);

}  // namespace busline
