#pragma once
// How the player's steering options shape what the on-screen controls and the
// tilt give: a dead zone around the centre, then a sensitivity that scales
// the rest. Values are -1 (full left) .. 1 (full right).

namespace busline {

class PlayerOptions;

struct SteerTuning {
  float sensitivity = 1;      // times the control's deflection, 0.5..2
  float deadZone = 0;         // fraction of the travel read as centred, 0..0.4
  float tiltSensitivity = 1;  // times the tilt, 0.5..2
  float tiltCentre = 0;       // g of sideways tilt read as straight ahead, -1..1

  static SteerTuning from(const PlayerOptions& options);
};

// The dead zone is taken out first and the rest stretched back to full travel,
// so a control pushed to its end still steers fully at any dead zone.
float shapeTouchSteering(float steer, const SteerTuning& tuning);
float tiltToSteering(float accelerationX, const SteerTuning& tuning);

}  // namespace busline
