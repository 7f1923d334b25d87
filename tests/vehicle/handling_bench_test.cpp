// The "handling" benchmark prints a figure line for every bus and fails loudly.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/game_setup.h"
#include "platform/app/command_line.h"
#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_module.h"
#include "platform/render/render_module.h"
#include "game/game_bench.h"
#include "vehicle/handling_bench.h"

namespace busline::test {
namespace {

// An engine without input or tween modules and with silent audio. No scene is loaded here; the
// benchmark is handed the bare engine.
struct BenchEngine {
  bl::Engine engine;
  BenchEngine() {
    engine.log().setPrintLevel(bl::LogLevel::Error);
    engine.addAssetFolder(BUSLINE_ASSETS_DIR);
    bl::AudioSettings silent;
    silent.output = bl::AudioSettings::Output::Silent;
    bl::registerAudioModule(engine, silent);
    bl::registerPhysicsModule(engine);
    bl::registerRenderModule(engine, {});
    registerGame(engine);
  }
};

TEST(HandlingBench, PrintsEveryFigureOfEveryBusAsNameValueUnitLines) {
  BenchEngine b;
  std::ostringstream out;
  EXPECT_EQ(runHandlingBench(b.engine, out), 0);
  std::istringstream lines(out.str());
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string name, unit;
    double value = 0;
    // Extraction fails if a line has fewer than three words or a second word that is not a number,
    // so a missing unit shows up here.
    EXPECT_TRUE(words >> name >> value >> unit) << line;
    EXPECT_EQ(name.rfind("Bus", 0), 0u) << line;
    ++count;
  }
  // Six buses with 13 figures each make 78 lines.
  EXPECT_EQ(count, 6 * 13);
  // The space ends the name, so a longer figure name that merely starts with top_speed does not
  // match.
  EXPECT_NE(out.str().find("Bus6/top_speed "), std::string::npos);
}

TEST(HandlingBench, RefusesABenchmarkItDoesNotKnow) {
  BenchEngine b;
  bl::CommandLine options;
  // Misspelt on purpose: an unknown name must give exit code 2, where a completed handling run
  // gives 0.
  options.bench = "handlnig";
  EXPECT_EQ(runGameBench(b.engine, options), 2);
}

}  // namespace
}  // namespace busline::test
