#pragma once
// One tween's settings and running state, as TweenSystem keeps it. Game code
// uses the Tween handle instead.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/message.h"
#include "platform/core/ref.h"
#include "platform/math/easing.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace bl {

class Object;

enum class TweenKind : uint8_t {
  Move,           // world position
  MoveLocal,      // local position
  MoveAxis,       // one axis of the world position
  MoveLocalAxis,  // one axis of the local position
  Rotate,         // world rotation to Euler angles
  RotateLocal,    // local rotation to Euler angles
  RotateLocalZ,   // local rotation to an Euler z, keeping x and y
  RotateAround,   // local rotation by an angle about an own axis
  Scale,          // local scale
  Value,          // a float handed to the on-update action
  Custom,         // any value of up to four floats, through a getter and a setter
  Call,           // nothing moves: the on-complete action after the duration
};

struct TweenRecord {
  enum class Phase : uint8_t { Free, Waiting, Running, Ended };

  Ref<Object> target;
  const char* name = "";  // the creating call, for messages ("moveLocalX")
  TweenKind kind = TweenKind::Call;
  Phase phase = Phase::Free;
  Ease ease = Ease::ExpoOut;
  uint8_t axis = 0;         // 0 x, 1 y, 2 z for the single-axis kinds
  uint8_t valueFloats = 0;  // floats in from/to: what setFrom must give
  bool hasFrom = false;
  bool bySpeed = false;
  uint32_t generation = 1;  // bumped when the slot is freed, so old handles go stale

  double createdAt = 0;  // s of game time
  float delay = 0;       // s of game time
  float duration = 0;    // s of game time
  float speed = 0;       // units (or degrees) per second, in speed mode

  Vec4 from, to;                  // values; Euler angles for the rotations
  Quat fromRotation, toRotation;  // rotations, fixed when the tween starts
  Vec3 turnAxis;                  // RotateAround: axis in the object's own space; to.x is the angle

  std::function<Vec4()> readStart;         // Custom without a given start
  std::function<void(const Vec4&)> apply;  // Custom
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;
  Ref<Object> messageReceiver;  // on-complete by name
  std::string message;
  MessageArg messageArg;
};

}  // namespace bl
