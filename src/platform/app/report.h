#pragma once
// The JSON report a run writes at exit.
#include <string>

#include <nlohmann/json.hpp>

namespace bl {

class Engine;

struct RunFigures {
  long frames = 0;
  double wallSeconds = 0;
};

nlohmann::json buildReport(Engine& engine, const RunFigures& figures, const nlohmann::json& samples);
// "-" writes to standard output. False (with `error`) when the file cannot be written.
bool writeReport(const nlohmann::json& report, const std::string& target, std::string& error);

}  // namespace bl
