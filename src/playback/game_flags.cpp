/*
 * Copies the game's static flags to JSON and back. One table ties each JSON name to the address of
 * its variable, and both directions go through it, so a flag added there is saved and restored
 * alike. The pointer's type in the table decides which JSON type is accepted on the way back.
 */
#include "playback/game_flags.h"

#include <limits>
#include <variant>
#include <vector>

#include "state/constants.h"

namespace busline {

namespace {

struct FlagField {
  // This name is the key in the stored JSON, so renaming it makes flags stored under the old name
  // unknown to restoreGameFlags.
  const char* name;
  std::variant<int*, bool*, std::string*> value;
};

const std::vector<FlagField>& flagFields() {
  static const std::vector<FlagField> fields = {
      {"levelNum", &Constants::levelNum},
      {"levelObj", &Constants::levelObj},
      {"isLevelComplete", &Constants::isLevelComplete},
      {"isLevelFail", &Constants::isLevelFail},
      {"ignoreCollision", &Constants::ignoreCollision},
      {"SceneToLoad", &Constants::SceneToLoad},
      {"isFromGamePlay", &Constants::isFromGamePlay},
      {"shownOnStart", &Constants::shownOnStart},
      {"adCount", &Constants::adCount},
      {"gamePlayAdCount", &Constants::gamePlayAdCount},
      {"isNeutral", &Constants::isNeutral},
      {"levelFailedText", &Constants::levelFailedText},
      {"starCount", &Constants::starCount},
      {"isRewinding", &Constants::isRewinding},
      {"isGameOver", &Constants::isGameOver},
      {"isSlowMotion", &Constants::isSlowMotion},
      {"easyModeSelected", &Constants::easyModeSelected},
  };
  return fields;
}

}  // namespace

nlohmann::json gameFlagsNow() {
  nlohmann::json out = nlohmann::json::object();
  for (const FlagField& f : flagFields()) {
    // Reads through the pointer at the time of the call, so the result is a snapshot of the
    // current values.
    std::visit([&](auto* value) { out[f.name] = *value; }, f.value);
  }
  return out;
}

// Goes by what the JSON holds: a flag it does not mention keeps its present value, and a name
// outside the table is an error.
bool restoreGameFlags(const nlohmann::json& flags, std::string& error) {
  for (const auto& [name, value] : flags.items()) {
    const FlagField* field = nullptr;
    for (const FlagField& f : flagFields()) {
      if (name == f.name) field = &f;
    }
    if (!field) {
      error = "the flag \"" + name + "\" is not one of the game's";
      return false;
    }
    const bool fits = std::visit(
        [&](auto* target) {
          using T = std::remove_pointer_t<decltype(target)>;
          // The range is tested before narrowing to int: 3000000000 is a valid JSON integer but
          // above the int limit of 2147483647, so it is refused. A number written as 4.0 is
          // refused as well, since it is not stored as an integer.
          if constexpr (std::is_same_v<T, int>) {
            if (!value.is_number_integer() || value.get<int64_t>() < std::numeric_limits<int>::min() ||
                value.get<int64_t>() > std::numeric_limits<int>::max()) {
              return false;
            }
          } else if constexpr (std::is_same_v<T, bool>) {
            if (!value.is_boolean()) return false;
          } else {
            if (!value.is_string()) return false;
          }
          *target = value.get<T>();
          return true;
        },
        field->value);
    if (!fits) {
      error = "the flag \"" + name + "\" has a value of the wrong type";
      return false;
    }
  }
  return true;
}

}  // namespace busline
