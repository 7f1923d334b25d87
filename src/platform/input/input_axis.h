#pragma once
// A named axis ("Horizontal", "Vertical", "Jump"): keys and pad buttons push
// it towards -1 or 1 at `sensitivity` units per second and it falls back to 0
// at `gravity` when released; a pad stick drives it directly.
#include <string>
#include <vector>

namespace bl {

struct AxisSettings {
  std::string name;
  std::vector<std::string> positive;  // input names (keys, pad buttons) that push towards 1
  std::vector<std::string> negative;  // ... and towards -1
  int padAxis = -1;                   // SDL_GameControllerAxis of a stick, -1 for none
  bool invertPadAxis = false;         // sticks read down as positive; "Vertical" wants up
  float sensitivity = 3;              // units/s towards a pressed direction
  float gravity = 3;                  // units/s back to 0 when nothing is pressed
  float deadZone = 0.19f;             // fraction of stick travel read as 0
  bool snap = true;                   // pressing the opposite direction starts from 0
};

// One frame of smoothing: `direction` is -1, 0 or 1 (what the keys ask for now).
float stepAxis(float value, int direction, float seconds, const AxisSettings& settings);
// A stick reading (-1..1) with the dead zone taken out and the rest stretched back to -1..1.
float applyDeadZone(float stick, float deadZone);

// The axes every game gets.
std::vector<AxisSettings> defaultAxes();

}  // namespace bl
