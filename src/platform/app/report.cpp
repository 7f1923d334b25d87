#include "platform/app/report.h"

#include <fstream>
#include <iostream>

#include "platform/core/engine.h"
#include "platform/storage/store_system.h"

namespace bl {

nlohmann::json buildReport(Engine& engine, const RunFigures& figures, const nlohmann::json& samples) {
  nlohmann::json report;
  report["frames"] = figures.frames;
  report["gameTime"] = engine.time().timePrecise();
  report["wallTime"] = figures.wallSeconds;
  report["scene"] = engine.scenes().activeSceneName();
  nlohmann::json warnings = nlohmann::json::array();
  nlohmann::json errors = nlohmann::json::array();
  for (const LogEntry& e : engine.log().entries()) {
    if (e.level == LogLevel::Warning) warnings.push_back(e.text);
    if (e.level == LogLevel::Error) errors.push_back(e.text);
  }
  report["warnings"] = warnings;
  report["errors"] = errors;
  report["samples"] = samples;
  nlohmann::json saved = nlohmann::json::object();
  if (KeyValueStore* store = savedProgress(engine)) {
    for (const auto& [key, value] : store->values()) saved[key] = value;
  }
  report["savedKeys"] = saved;
  return report;
}

bool writeReport(const nlohmann::json& report, const std::string& target, std::string& error) {
  std::string text = report.dump(2) + "\n";
  if (target == "-") {
    std::cout << text << std::flush;
    return true;
  }
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out || !(out << text) || !out.flush()) {
    error = "cannot write the report to " + target;
    return false;
  }
  return true;
}

}  // namespace bl
