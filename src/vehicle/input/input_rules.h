#pragma once
// The per-frame rules that turn what the driver holds (pedals, steering
// buttons, the keyboard or game-pad axes, the tilt of the phone) into the
// values the bus is driven with. A held pedal always wins over the axis; a
// released one hands back to the axis once the value has run back to 0.
namespace busline::inputRules {

inline constexpr float kPedalRate = 20;         // 1/s: a pedal takes the throttle from 0 to full in 0.05 s
inline constexpr float kSteerBuildUp = 0.055f;  // per frame while a steering button is held
inline constexpr float kSteerReturn = 0.1f;     // per frame back towards the centre once let go
inline constexpr float kHandbrakeHeldAbove = 0.1f;  // handbrake value (0..1) from which the handbrake is on

// Throttle, -1..1, after a frame of `dt` seconds.
float throttle(float motorInput, bool acceleratorHeld, bool reverseHeld, float verticalAxis, float dt);
// Handbrake value, 0..1, after a frame of `dt` seconds.
float handbrake(float value, bool held, float jumpAxis, float dt);
// Steering, -1..1, after one frame of the button rule (per frame, not per second).
float buttonSteering(float steerValue, bool rightHeld, bool leftHeld, float horizontalAxis);
// Steering from the sideways tilt in g: beyond 1 g it stays at full lock.
float tiltSteering(float accelerationX);
// A steering value from elsewhere kept in -1..1; anything that is not a number is centred.
float steering(float value);

}  // namespace busline::inputRules
