#pragma once
// An engine with the UI (the overlay draws with it) and the simulated ad
// networks, stepped at a fixed frame time.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/ads/ad_services.h"
#include "platform/core/engine.h"
#include "platform/device/toasts.h"
#include "platform/input/input_module.h"
#include "platform/render/render_module.h"
#include "platform/tween/tween_module.h"
#include "platform/ui/ui_module.h"

namespace bl::ads::test {

inline constexpr double kFrame = 1.0 / 64;  // s

// Usable as a base of a fixture, or on its own for one case of a table.
struct SimRig {
  void start(const std::string& profile, const std::filesystem::path& dataFolder = {}) {
    engine.log().setPrintLevel(LogLevel::Error);
    registerInputModule(engine);
    registerTweenModule(engine);
    RenderSettings render;
    render.screenSize = {1280, 720};
    registerRenderModule(engine, render);
    registerUiModule(engine);
    engine.addSystem<ToastSystem>(engine);
    SimSettings settings;
    EXPECT_TRUE(simProfile(profile, settings)) << profile;
    // As a template would give them, so that a test may change them again.
    services = &addSimulatedAdServices(engine, std::nullopt, dataFolder);
    services->simulation()->useTemplateSettings(settings);
  }
  void run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) engine.runFrame(kFrame);
  }
  AdSimulation& sim() { return *services->simulation(); }
  // The SDK events of one source, in order, as "event" strings.
  std::vector<std::string> eventsOf(const std::string& source) {
    std::vector<std::string> out;
    for (const AdEventRecord& e : sim().events()) {
      if (e.format == source) out.push_back(e.event);
    }
    return out;
  }

  Engine engine;
  AdServices* services = nullptr;
};

class SimTest : public ::testing::Test, public SimRig {};

}  // namespace bl::ads::test
