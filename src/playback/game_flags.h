#pragma once
// The process-wide game-state flags as JSON: a replay takes them at the
// level's load and puts them back before playing it.
#include <string>

#include <nlohmann/json.hpp>

namespace busline {

nlohmann::json gameFlagsNow();
// Only the flags named in `flags` change; false, with `error` naming it, when one has the wrong type
// or is not a flag at all.
bool restoreGameFlags(const nlohmann::json& flags, std::string& error);

}  // namespace busline
