// The driver input end to end: the headless game on the drive input test
// scene, the on-screen pedals pressed with scripted pointers, the bus's speed
// sampled from its drive model.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/run_executable.h"
#include "e2e/script_lines.h"

namespace {

using nlohmann::json;

// Pedal centres on the headless 1280 x 720 screen: the layouts are made for
// 1920 x 1080, so the screen shows them at two thirds of their size.
constexpr float kAcceleratorX = 1180, kAcceleratorY = 115;
constexpr float kReverseX = 1013, kReverseY = 88;
constexpr double kFrame = 1.0 / 60;  // s, the runner's frame

using e2e::pointer;

std::string sampleSpeed(double t) {
  std::ostringstream s;
  s << "{\"t\": " << t
    << ", \"do\": \"sample\", \"path\": \"Bus1\", \"component\": \"CarControl\", \"field\": \"Speed\"}\n";
  return s.str();
}

TEST(DriveInput, FiveSecondsOnTheAcceleratorPassThirtyAndTheReversePedalStopsTheBus) {
  struct Case {
    const char* layout;
    bool switchLayout;  // tap the layout button first: the steering-wheel layout
  };
  const Case cases[] = {{"steering buttons", false}, {"steering wheel", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    std::string script;
    if (c.switchLayout) script += "{\"t\": 0.1, \"do\": \"click\", \"path\": \"Canvas/NextLayout\"}\n";
    script += pointer(0.5, "down", kAcceleratorX, kAcceleratorY);
    script += sampleSpeed(5.5);
    script += pointer(5.5, "up", kAcceleratorX, kAcceleratorY);
    script += pointer(5.5, "down", kReverseX, kReverseY);
    // Every frame while the reverse pedal brakes the bus and then backs it up.
    for (int i = 1; i <= 300; ++i) script += sampleSpeed(5.5 + i * kFrame);
    script += "{\"t\": 10.6, \"do\": \"quit\"}\n";
    const std::string file =
        e2e::tempPath(std::string("drive-input-") + (c.switchLayout ? "2" : "1") + ".jsonl");
    e2e::writeFile(file, script);

    auto r = e2e::runBusline({"--headless", "--scene", "DriveTest", "--script", file, "--data-dir",
                              e2e::tempPath(std::string("drive-input-data-") + (c.switchLayout ? "2" : "1")),
                              "--report", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json report = json::parse(r.out);
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
    const json& samples = report["samples"];
    ASSERT_EQ(samples.size(), 301u) << report.dump();
    EXPECT_GT(samples[0]["value"].get<double>(), 30) << "km/h after five seconds on the accelerator";

    double slowest = samples[1]["value"].get<double>();
    size_t slowestAt = 1;
    for (size_t i = 1; i < samples.size(); ++i) {
      if (samples[i]["value"].get<double>() < slowest) {
        slowest = samples[i]["value"].get<double>();
        slowestAt = i;
      }
    }
    EXPECT_LT(slowest, 1) << "km/h: the reverse pedal brakes the bus to a stop";
    EXPECT_GT(samples.back()["value"].get<double>(), slowest + 1) << "and then backs it up";
    EXPECT_LT(slowestAt, samples.size() - 1);
  }
}

}  // namespace
