/*
 * Keeps the table of options and reads and writes their values in the engine's saved progress. The
 * table gives each option its key, default, range and step, and get and set both clamp to that
 * range, so callers never receive a value outside it. nudge and setTiltCentre are built on set,
 * and nothing is cached, so separate PlayerOptions objects see each other's writes through the
 * store.
 */
#include "options/player_options.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/store_system.h"

namespace busline {

namespace {

using K = OptionKind;

// The entries must stand in the order of the Option enum, because optionInfo uses the enum value
// as the index. A new option needs its entry at the same place and kOptionCount raised.
constexpr std::array<OptionInfo, kOptionCount> kOptions{{
    {Option::SteerSensitivity, "Steer Sensitivity", "Steering sensitivity", K::Amount, 100, 50, 200, 10},
    {Option::SteerDeadZone, "Steer Dead Zone", "Steering dead zone", K::Amount, 0, 0, 40, 5},
    {Option::TiltSensitivity, "Tilt Sensitivity", "Tilt sensitivity", K::Amount, 100, 50, 200, 10},
    {Option::TiltCentre, "Tilt Centre", "Tilt centre", K::Amount, 0, -1000, 1000, 0},
    {Option::GamePad, "Game Pad", "Game pad takes over", K::Switch, 1, 0, 1, 1},
    {Option::ReducedShake, "Reduced Shake", "Reduced camera shake", K::Switch, 0, 0, 1, 1},
    {Option::LargeText, "Large Text", "Larger text", K::Switch, 0, 0, 1, 1},
    {Option::ColourBlindPalette, "Colour Blind Palette", "Colour-blind palette", K::Switch, 0, 0, 1, 1},
    {Option::FrameCap30, "Frame Cap 30", "Cap at 30 frames", K::Switch, 0, 0, 1, 1},
    {Option::Ghost, "Ghost", "Ghost of best run", K::Switch, 1, 0, 1, 1},
    {Option::NavAid, "Nav Aid", "Navigation arrow", K::Switch, 1, 0, 1, 1},
}};

}  // namespace

const std::array<OptionInfo, kOptionCount>& optionTable() {
  return kOptions;
}

const OptionInfo& optionInfo(Option option) {
  return kOptions[static_cast<size_t>(option)];
}

PlayerOptions::PlayerOptions(bl::Engine& engine) : store_(bl::savedProgress(engine)), log_(engine.log()) {}

// Falls back to the default when there is no store. A value out of range is corrected in the
// result only; the saved one stays until the next set.
int PlayerOptions::get(Option option) const {
  const OptionInfo& info = optionInfo(option);
  const int saved = store_ ? store_->getInt(info.key, info.absent) : info.absent;
  const int kept = std::clamp(saved, info.min, info.max);
  if (kept != saved) {
    log_.warning(std::string("options: the saved \"") + info.key + "\" is " + std::to_string(saved) +
                 ", outside " + std::to_string(info.min) + " to " + std::to_string(info.max) + "; " +
                 std::to_string(kept) + " is used");
  }
  return kept;
}

int PlayerOptions::set(Option option, int value) {
  const OptionInfo& info = optionInfo(option);
  const int kept = std::clamp(value, info.min, info.max);
  if (!store_) {
    log_.warning(std::string("options: the engine has no store; \"") + info.key +
                 "\" = " + std::to_string(kept) + " is not kept");
    // The clamped value is returned even though it was not saved, and a later get gives the
    // default again.
    return kept;
  }
  store_->setInt(info.key, kept);
  return kept;
}

int PlayerOptions::nudge(Option option, int steps) {
  const OptionInfo& info = optionInfo(option);
  // A switch ignores the number of steps and its sign.
  if (info.kind == OptionKind::Switch) return set(option, on(option) ? 0 : 1);
  // Counts from the clamped value: a saved 500 with a maximum of 200 goes to 190 on one step down.
  // With a step of 0, as the tilt centre has, the value does not move.
  return set(option, get(option) + steps * info.step);
}

void PlayerOptions::setTiltCentre(float accelerationX) {
  // A reading that is not a number (a sensor fault) must not become the centre.
  if (!std::isfinite(accelerationX)) accelerationX = 0;
  set(Option::TiltCentre, static_cast<int>(std::lround(std::clamp(accelerationX, -1.0f, 1.0f) * 1000)));
}

std::string optionValueText(Option option, int value) {
  const OptionInfo& info = optionInfo(option);
  if (info.kind == OptionKind::Switch) return value ? "On" : "Off";
  // Thousandths become whole percent by integer division: 250 shows as 25%, and 5 as 0%.
  if (option == Option::TiltCentre) return value == 0 ? "Flat" : std::to_string(value / 10) + "%";
  return std::to_string(value) + "%";
}

}  // namespace busline
