#pragma once
// The player's own options beyond sound and control layout: how the on-screen
// and tilt steering respond, the game pad, comfort and reading aids, the
// ghost of the best run and the navigation aid. Each is an integer under its
// own key in the saved progress, next to the older keys, which stay as they are.
//
// Cheap to make: construct one where it is needed, PlayerOptions(engine()).
#include <array>
#include <string>

namespace bl {
class Engine;
class KeyValueStore;
class Log;
}  // namespace bl

namespace busline {

enum class Option {
  SteerSensitivity,    // percent of the on-screen steering's deflection
  SteerDeadZone,       // percent of the steering's travel that reads as centred
  TiltSensitivity,     // percent of the tilt's deflection
  TiltCentre,          // thousandths of g of sideways tilt that read as straight ahead
  GamePad,             // 1: a connected game pad takes over from the on-screen controls
  ReducedShake,        // 1: crashes and blasts shake the camera a quarter as far
  LargeText,           // 1: interface text a quarter larger
  ColourBlindPalette,  // 1: gates, bays and arrows in colours told apart with any colour vision
  FrameCap30,          // 1: at most 30 frames a second, to save battery
  Ghost,               // 1: the ghost of the best run drives alongside
  NavAid,              // 1: the arrow above the bus and the route on the mini-map
};
constexpr int kOptionCount = 11;

// How far a shake moves the camera with "Reduced Shake" on, as a part of the full shake.
constexpr float kReducedShakeScale = 0.25f;
// How much larger interface text is with "Large Text" on.
constexpr float kLargeTextScale = 1.25f;

enum class OptionKind { Switch, Amount };

struct OptionInfo {
  Option option;
  const char* key;    // the saved key
  const char* label;  // what the settings panel calls it
  OptionKind kind;
  int absent;    // the value when the key is not saved
  int min, max;  // values kept; a saved value outside is brought inside
  int step;      // one press of the panel's - or + button
};

// Every option, in the order the settings panel lists them.
const std::array<OptionInfo, kOptionCount>& optionTable();
const OptionInfo& optionInfo(Option option);

class PlayerOptions {
 public:
  explicit PlayerOptions(bl::Engine& engine);

  // The saved value, brought into the option's range (a damaged or edited
  // save is reported once per read, naming the key).
  int get(Option option) const;
  bool on(Option option) const { return get(option) != 0; }
  // Writes the value brought into range; returns what was written.
  int set(Option option, int value);
  // A switch flipped, an amount moved by `steps` of its step.
  int nudge(Option option, int steps);

  float steerSensitivity() const { return get(Option::SteerSensitivity) / 100.0f; }
  float steerDeadZone() const { return get(Option::SteerDeadZone) / 100.0f; }
  float tiltSensitivity() const { return get(Option::TiltSensitivity) / 100.0f; }
  float tiltCentre() const { return get(Option::TiltCentre) / 1000.0f; }  // g
  // Saves the sideways tilt the phone is held at now as straight ahead.
  void setTiltCentre(float accelerationX);

 private:
  bl::KeyValueStore* store_;
  bl::Log& log_;
};

// Shows an option's value as the settings panel does: "On"/"Off" or "120%".
std::string optionValueText(Option option, int value);

}  // namespace busline
