// The real executable in the level scene with the bus parked for two minutes,
// on a level of node-path traffic only and one of AI traffic only (level 1,
// with both, runs in tests/traffic): no error is logged.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "run_executable.h"
#include "script_lines.h"

namespace busline {
namespace {

TEST(TrafficCity, EachKindOfTrafficRunsTwoMinutesWithoutAnError) {
  for (const char* level : {"4", "6"}) {
    SCOPED_TRACE(std::string("level ") + level);
    auto r =
        e2e::runBusline({"--headless", "--scene", "Level", "--level", level, "--seconds", "120", "--data-dir",
                         e2e::tempPath(std::string("traffic-city-data-") + level), "--report", "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    const nlohmann::json report = e2e::parseReport(r);
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump(2);
    EXPECT_TRUE(report["warnings"].empty()) << report["warnings"].dump(2);
  }
}

}  // namespace
}  // namespace busline
