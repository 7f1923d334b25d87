// The start-up benchmark run as a developer runs it: it must reach the main
// menu and a level and print every figure, or its numbers mean nothing.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "e2e/run_executable.h"

namespace {

// "name value unit" lines into name -> value.
std::map<std::string, double> startupBenchFigures(const std::string& text) {
  std::map<std::string, double> figures;
  std::istringstream lines(text);
  std::string name, unit;
  double value = 0;
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    if (fields >> name >> value >> unit) figures[name] = value;
  }
  return figures;
}

TEST(SlowStartupBench, HeadlessRunReachesTheMenuAfterTheBootWaitAndThenALevel) {
  const e2e::RunResult r = e2e::runBusline({"--headless", "--bench", "startup"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::map<std::string, double> f = startupBenchFigures(r.out);
  for (const char* name :
       {"startup.first_frame", "startup.menu_interactive", "startup.level_first_frame",
        "startup.menu_peak_memory", "startup.level_peak_memory", "startup.level_resident_memory"}) {
    ASSERT_TRUE(f.count(name)) << name << " missing from:\n" << r.out;
    EXPECT_GT(f.at(name), 0) << name;
  }
  // The boot screen waits in real time, as on a phone: a bench stepping faster would see the menu early.
  EXPECT_GE(f.at("startup.menu_interactive"), 1500);
  EXPECT_GT(f.at("startup.level_first_frame"), f.at("startup.menu_interactive"));
  EXPECT_GE(f.at("startup.level_peak_memory"), f.at("startup.level_resident_memory"));
}

}  // namespace
