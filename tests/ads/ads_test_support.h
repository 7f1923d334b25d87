/*
 * Sets up an engine with simulated ad networks for one test and drives it by hand. A test starts
 * the rig, calls the manager, lets time pass with run and then reads what happened from the event
 * record, the toasts, the log or the probe. The helpers run frames only inside run, so calls made
 * back to back fall into the same moment.
 */
#pragma once
// The game's ads on the simulated networks: an engine with the UI, toasts and
// clipboard, the persistent "AdsManager" made from its template, a scene with
// a native-ad panel, and a probe component that counts rewards paid to it.
#include <string>

#include <gtest/gtest.h>

#include "ads/admob_native_ad.h"
#include "ads/admob_script.h"
#include "ads/ads_lookup.h"
#include "ads/ads_manager.h"
#include "ads/ads_types.h"
#include "platform/ads/ad_services.h"
#include "platform/core/engine.h"
#include "platform/device/clipboard.h"
#include "platform/device/toasts.h"
#include "platform/input/input_module.h"
#include "platform/render/render_module.h"
#include "platform/tween/tween_module.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_module.h"
#include "state/constants.h"

namespace busline::test {

// An exact binary fraction, so adding it up in run brings no rounding error: run(2) is exactly 128
// frames.
inline constexpr double kFrame = 1.0 / 64;  // s

class RewardProbe : public bl::Component {
 public:
  int rewards = 0;
  static void describe(bl::TypeBuilder<RewardProbe>&) {}
};

// A screen with the native-ad panel the loading screen has.
inline void buildPanelScene(bl::Engine& engine) {
  bl::Object* holder = engine.createObject("Native Ad");
  auto* panel = holder->addComponent<AdmobNativeAd>();
  bl::Object* visible = engine.createObject("Native Panel", &holder->transform(), false);
  panel->nativeAdPanel = visible;
  auto raw = [&](const char* name) {
    return engine.createObject(name, &visible->transform())->addComponent<bl::RawImage>();
  };
  auto text = [&](const char* name) {
    return engine.createObject(name, &visible->transform())->addComponent<bl::Text>();
  };
  panel->adImage = raw("Ad Image");
  panel->adIcon = raw("Ad Icon");
  panel->adChoices = raw("Ad Choices");
  panel->adHeadline = text("Headline");
  panel->adBodyText = text("Body");
  panel->adAdvertiser = text("Advertiser");
  panel->adCallToAction = text("Call");
  engine.createObject("Probe")->addComponent<RewardProbe>();
}

struct AdsRig {
  // `settings` win over the template's, as --sim does.
  void start(const bl::ads::SimSettings& settings) {
    startWithoutRunning(settings);
    run(2);  // started, and every format loaded once
  }
  // The manager is made; no frame has run yet.
  void startWithoutRunning(const bl::ads::SimSettings& settings) {
    // Constants are shared by the whole test program; resetting them here and in the destructor
    // keeps one test's counters out of the next.
    Constants::resetForTests();
    // Limits only what is printed; warnings below this level are still counted by warnings().
    engine.log().setPrintLevel(bl::LogLevel::Error);
    bl::registerInputModule(engine);
    bl::registerTweenModule(engine);
    bl::RenderSettings render;
    render.screenSize = {1280, 720};
    bl::registerRenderModule(engine, render);
    bl::registerUiModule(engine);
    engine.addSystem<bl::ToastSystem>(engine);
    engine.addSystem<bl::ClipboardSystem>();
    services = &bl::ads::addSimulatedAdServices(engine, settings, {});
    registerAdsTypes(engine);
    engine.types().add<RewardProbe>("RewardProbe");
    engine.addAssetFolder(BUSLINE_ASSETS_DIR);
    for (const char* name :
         {"Screen", "LoadingScene", "Level", "MainMenu", "ModeSelection", "LevelSelection"}) {
      // These scenes differ in nothing but their name, so a test that sees them treated
      // differently knows the name decided it.
      engine.scenes().addScene(name, [](bl::Engine& e, bl::LoadContext&) { buildPanelScene(e); });
    }
    EXPECT_TRUE(engine.scenes().loadSceneNow("Screen"));
    manager = ensureAdsManager(engine);
    ASSERT_NE(manager, nullptr);
  }
  void start(const std::string& profile) {
    bl::ads::SimSettings settings;
    ASSERT_TRUE(bl::ads::simProfile(profile, settings)) << profile;
    start(settings);
  }
  ~AdsRig() { Constants::resetForTests(); }

  void run(double seconds) {
    // Rounds up to whole frames: run(0.1) makes 7 of them, 0.109375 s. The small margin keeps a
    // rounding error from adding one more.
    for (double t = 0; t < seconds - 1e-9; t += kFrame) engine.runFrame(kFrame);
  }
  RewardProbe* probe() { return engine.findObjectOfType<RewardProbe>(); }
  std::function<void()> payProbe() {
    // The pointer is captured as it is now, so the action must not run once this probe is
    // destroyed.
    RewardProbe* p = probe();
    return [p] { ++p->rewards; };
  }
  AdmobNativeAd* panel() { return engine.findObjectOfType<AdmobNativeAd>(true); }
  bl::ads::AdSimulation& sim() { return *services->simulation(); }
  // Counts over the whole life of the rig, including the loads made during start, so tests for new
  // events compare with an earlier count.
  int count(const std::string& source, const std::string& event) {
    int n = 0;
    for (const bl::ads::AdEventRecord& e : sim().events()) n += e.format == source && e.event == event;
    return n;
  }
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (const auto& t : bl::ToastSystem::find(engine)->history()) out.push_back(t.text);
    return out;
  }
  int warnings() { return engine.log().count(bl::LogLevel::Warning); }

  bl::Engine engine;
  bl::ads::AdServices* services = nullptr;
  AdsManager* manager = nullptr;
};

// gtest makes a new fixture for each test, hence a new engine too; tests that loop over profiles
// create an AdsRig per round instead.
class AdsTest : public ::testing::Test, public AdsRig {};

}  // namespace busline::test
