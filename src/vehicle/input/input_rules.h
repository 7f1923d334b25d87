#pragma once
// The per-frame rules that turn what the driver holds (pedals, steering
// buttons, the keyboard or game-pad axes, the tilt of the phone) into the
// values the bus is driven with. A held pedal always wins over the axis; a
// released one hands back to the axis once the value has run back to 0.
namespace busline::inputRules {

// Every rate is per second of game time, so the controls feel the same at
// any frame rate.
inline constexpr float kPedalRate = 20;  // 1/s: a pedal takes the throttle from 0 to full in 0.05 s
inline constexpr float kSteerBuildUpRate =
    3.3f;  // 1/s while a steering button is held: full lock in about 0.3 s
inline constexpr float kSteerReturnRate =
    6;  // 1/s back towards the centre once let go: from full lock in 1/6 s
// The on-screen wheel sends its value every frame and the button rule then
// takes this much of it back: a fixed dead band, not a movement over time.
inline constexpr float kWheelDeadBand = 0.1f;
inline constexpr float kHandbrakeHeldAbove = 0.1f;  // handbrake value (0..1) from which the handbrake is on

// How far one frame of the button rule moves the steering.
struct SteerSteps {
  float buildUp = 0;  // while a button is held
  float back = 0;     // towards the centre once let go
};
// For the steering buttons: the rates over a frame of `dt` seconds.
SteerSteps buttonSteps(float dt);
// For the on-screen wheel: buttons as above, the wheel's value less the dead band.
SteerSteps wheelSteps(float dt);

// Throttle, -1..1, after a frame of `dt` seconds.
float throttle(float motorInput, bool acceleratorHeld, bool reverseHeld, float verticalAxis, float dt);
// Handbrake value, 0..1, after a frame of `dt` seconds.
float handbrake(float value, bool held, float jumpAxis, float dt);
// Steering, -1..1, after one frame of the button rule. The opposite button
// first brings a turned wheel back to the centre, for that one frame.
float buttonSteering(float steerValue, bool rightHeld, bool leftHeld, float horizontalAxis, SteerSteps steps);
// Steering from the sideways tilt in g: beyond 1 g it stays at full lock.
float tiltSteering(float accelerationX);
// A steering value from elsewhere kept in -1..1; anything that is not a number is centred.
float steering(float value);

}  // namespace busline::inputRules
