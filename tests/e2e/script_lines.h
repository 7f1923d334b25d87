#pragma once
// Lines of a headless run's input script, and reading its report.
#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/run_executable.h"

namespace e2e {

inline std::string line(double t, const std::string& body) {
  std::ostringstream s;
  s.precision(17);
  s << "{\"t\": " << t << ", " << body << "}\n";
  return s.str();
}

inline std::string sample(double t, const std::string& path, const std::string& component, const std::string& field) {
  return line(t, "\"do\": \"sample\", \"path\": \"" + path + "\", \"component\": \"" + component + "\", \"field\": \"" +
                     field + "\"");
}

inline std::string message(double t, const std::string& path, const std::string& method) {
  return line(t, "\"do\": \"message\", \"path\": \"" + path + "\", \"method\": \"" + method + "\"");
}

inline std::string key(double t, const std::string& name, const std::string& state) {
  return line(t, "\"do\": \"key\", \"key\": \"" + name + "\", \"state\": \"" + state + "\"");
}

inline std::string click(double t, const std::string& path) { return line(t, "\"do\": \"click\", \"path\": \"" + path + "\""); }

// A pointer at screen pixels (the headless screen is 1280 x 720).
inline std::string pointer(double t, const char* phase, float x, float y) {
  std::ostringstream s;
  s << "\"do\": \"pointer\", \"phase\": \"" << phase << "\", \"x\": " << x << ", \"y\": " << y;
  return line(t, s.str());
}

inline std::string quit(double t) { return line(t, "\"do\": \"quit\""); }

// The report a run printed with --report -, or an empty object (and a test failure) when there is none.
inline nlohmann::json parseReport(const RunResult& r) {
  try {
    return nlohmann::json::parse(r.out);
  } catch (const nlohmann::json::parse_error& e) {
    ADD_FAILURE() << "no report: " << e.what() << "\n" << r.out << r.err;
    return nlohmann::json::object();
  }
}

// A headless run of the Level scene at `level` with this script and a data folder of its own; the
// report, with a test failure when the run failed or logged errors.
inline nlohmann::json runLevelScript(const std::string& name, int level, const std::string& script) {
  const std::string file = tempPath(name + ".jsonl");
  writeFile(file, script);
  auto r = runBusline({"--headless", "--scene", "Level", "--level", std::to_string(level), "--script", file,
                       "--data-dir", tempPath(name + "-data"), "--report", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  nlohmann::json report = parseReport(r);
  EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump(2);
  return report;
}

// The value a "sample" line put into the report for that path and field at time t, or null (and
// a test failure) when the report has none.
inline nlohmann::json sampleAt(const nlohmann::json& report, const std::string& path, const std::string& field,
                               double t) {
  for (const nlohmann::json& s : report["samples"]) {
    if (s["path"] == path && s["field"] == field && std::abs(s["t"].get<double>() - t) < 1e-6) return s["value"];
  }
  ADD_FAILURE() << "no sample of " << path << " " << field << " at " << t;
  return nullptr;
}

}  // namespace e2e
