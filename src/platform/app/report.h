#pragma once
// The JSON report a run writes at exit.
#include <string>

#include <nlohmann/json.hpp>

namespace bl {

class Engine;

struct RunFigures {
  long frames = 0;
  double runSeconds = 0;   // s of the run's unscaled clock (headless: frames times the frame time)
  double wallSeconds = 0;  // s of real time the run took
  int stopSignal = 0;      // the signal that ended the run early (0: none)
};

nlohmann::json buildReport(Engine& engine, const RunFigures& figures, const nlohmann::json& samples);
// "-" writes to standard output. False (with `error`) when it cannot be written in full. Text from
// outside (log lines, names from files) may hold any bytes: invalid UTF-8 comes out replaced.
bool writeReport(const nlohmann::json& report, const std::string& target, std::string& error);

}  // namespace bl
