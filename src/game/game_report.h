#pragma once
// The game's part of the run report: the game state of the process.
#include <nlohmann/json.hpp>

namespace bl {
class Engine;
}

namespace busline {

void addGameStateToReport(bl::Engine& engine, nlohmann::json& report);

}  // namespace busline
