#pragma once
// What a driver gives the bus: the plain values that the player's controls,
// an autopilot, a replay or a test hand to the drive model, so that all of
// them drive the bus the same way.
namespace busline {

struct DriveInput {
  float motorInput = 0;    // throttle, -1 (full reverse) .. 1 (full forward)
  float steerValue = 0;    // steering, -1 (full left) .. 1 (full right)
  bool handbrake = false;  // handbrake held
};

// The same values inside their ranges; anything that is not a number reads as 0.
DriveInput clamped(const DriveInput& input);

}  // namespace busline
