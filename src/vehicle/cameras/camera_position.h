#pragma once
// One placement of the driving camera rig: where the camera sits inside the
// rig, how a trailing rig turns, and how the view shakes on rough ground.
// Read from data as an object of named values, e.g.
//   {"xOffset": 0, "yOffset": 3.5, "zOffset": -11, "canShake": true, "octaves": 2}
#include "platform/core/field_traits.h"
#include "platform/math/vec.h"

namespace busline {

struct CameraPosition {
  bool isStatic = false;          // the rig copies the bus's pose every frame (no rotation offset)
  float xOffset = 0;              // m, camera position inside the rig
  float yOffset = 0;              // m
  float zOffset = 0;              // m
  float rotationThreshold = 1;    // m/s; slower, a trailing rig faces the bus's nose, faster its travel
  float cameraRotationSpeed = 5;  // 1/s, share of the remaining turn a trailing rig makes per second
  bl::Vec3 cameraRotationOffset;  // degrees, camera's local Euler angles once selected
  bool canShake = false;          // shakes on the rig's shaking ground
  float amplitude = 1;            // m, shake at full shake speed
  float frequency = 0.98f;        // noise frequency of the first octave
  int octaves = 2;                // noise octaves, at least 1
  float persistance = 0.2f;       // amplitude factor from one octave to the next
  float lacunarity = 20;          // frequency factor from one octave to the next
  float burstFrequency = 0.5f;    // frequency of the slow burst envelope
  int burstContrast = 2;          // exponent of the burst envelope
};

}  // namespace busline

namespace bl {

template <>
struct FieldTraits<busline::CameraPosition> : DefaultCopy<busline::CameraPosition> {
  static constexpr const char* kind = "cameraPosition";
  // Unknown keys, wrong value types and octaves below 1 are errors naming the key.
  static bool read(const Json& j, busline::CameraPosition& out, LoadContext& ctx);
  static Json write(const busline::CameraPosition& v);
};

}  // namespace bl
