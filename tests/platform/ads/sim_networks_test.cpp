// The simulated networks on a bare engine: fill taken one load at a time,
// events at the start of a frame on unscaled time, full-screen shows that
// take the screen, and the analytics worker keeping the order of events.
#include <fstream>

#include "platform/ads/ad_overlay.h"
#include "sim_test_support.h"

namespace bl::ads {
namespace {

using test::SimTest;

// services stays null until start() has run, so a test calls start() before it touches services or
// sim().
class SimNetworks : public SimTest {};

TEST_F(SimNetworks, FillListIsTakenOneLoadAtATimeAndItsLastEntryRepeats) {
  start("default");
  SimSettings s = sim().settings();
  // The five loads take false, then true, then the closing false, and loads four and five get that
  // false again.
  s.fill[static_cast<int>(AdFormat::Interstitial)] = {false, true, false};
  sim().useTemplateSettings(s);
  std::vector<bool> loaded;
  for (int i = 0; i < 5; ++i) {
    // A new ad object for each load: the place in the fill list has to be kept outside the ad, or
    // every pass would start again at the first entry.
    auto ad = services->mobileAds().createInterstitial("unit");
    ad->load({});
    // 1.1 s comes to 71 frames of 1/64 s, just past the default load delay of 1 s.
    run(1.1);
    loaded.push_back(ad->isLoaded());
  }
  EXPECT_EQ(loaded, (std::vector<bool>{false, true, false, false, false}));
}

TEST(SimRunSettings, WinOverTheTemplatesValues) {
  Engine engine;
  SimSettings offline;
  simProfile("offline", offline);
  // Handing the settings over here makes them the run's own; SimRig::start() passes nullopt
  // instead, which leaves them open to the call below.
  AdSimulation& sim = *addSimulatedAdServices(engine, offline, {}).simulation();
  sim.useTemplateSettings(SimSettings{});
  EXPECT_FALSE(sim.settings().online);
}

TEST_F(SimNetworks, EventsComeAtAFrameStartOnUnscaledTimeSoAPausedGameDoesNotStallThem) {
  start("default");
  // On scaled time a load of 1 s would need 20,000 s of frames at this scale.
  engine.time().setTimeScale(0.00005f);  // the pause menu's
  auto ad = services->mobileAds().createInterstitial("unit");
  int loadedAt = -1;
  ad->events.loaded = [&] { loadedAt = static_cast<int>(engine.time().frameCount()); };
  ad->load({});
  // 61 frames, about 0.953 s, end short of the 1 s delay; the 7 frames of the next run() bring the
  // total to 1.0625 s.
  run(0.95);
  EXPECT_EQ(loadedAt, -1);
  run(0.1);
  EXPECT_GT(loadedAt, 0);
  EXPECT_TRUE(ad->isLoaded());
}

TEST_F(SimNetworks, OfflineLoadsFailWithTheReasonAndTheRunRecordsThem) {
  start("offline");
  auto ad = services->mobileAds().createRewarded("unit");
  std::string reason;
  ad->events.failedToLoad = [&](const std::string& message) { reason = message; };
  ad->load({});
  run(1.1);
  EXPECT_FALSE(ad->isLoaded());
  EXPECT_NE(reason.find("offline"), std::string::npos) << reason;
  EXPECT_EQ(eventsOf("rewarded"), (std::vector<std::string>{"load", "failed to load"}));
}

TEST_F(SimNetworks, AFullScreenAdCoversTheScreenUntilItClosesAndASecondOneIsRefused) {
  start("default");
  auto first = services->mobileAds().createInterstitial("a");
  auto second = services->mobileAds().createInterstitial("b");
  first->load({});
  second->load({});
  int closed = 0;
  first->events.closed = [&] { ++closed; };
  run(1.1);
  first->show();
  // Shown with no frame run since the first show(), so the refusal can't depend on the overlay
  // having been updated in between.
  second->show();
  run(0.1);
  EXPECT_TRUE(sim().overlay().fullScreenShown());
  ASSERT_NE(engine.find("Ad Overlay/Backdrop/Close"), nullptr);
  EXPECT_TRUE(second->isLoaded());  // refused, still there for later
  // Covers the show and its automatic close, with the 0.1 s already run as slack.
  run(sim().settings().showDuration + sim().settings().autoClose);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(sim().overlay().fullScreenShown());
}

TEST_F(SimNetworks, DestroyingTheAdOnScreenCutsItOffWithoutAClosedEvent) {
  start("default");
  auto ad = services->mobileAds().createInterstitial("unit");
  int closed = 0;
  ad->events.closed = [&] { ++closed; };
  ad->load({});
  run(1.1);
  ad->show();
  run(0.5);
  ad->destroy();
  // Keeps stepping after the ad is gone, so that a late closed event would still be counted.
  run(7);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(eventsOf("interstitial").back(), "cut off");
}

TEST_F(SimNetworks, TheSecondNetworksResultFollowsTheProfile) {
  struct Case {
    const char* profile;
    ShowResult expected;
  };
  // Failed is reached in two ways: "video-failed" has a fill but a failing outcome, while
  // "mobile-only" has no video fill at all.
  for (Case c : {Case{"default", ShowResult::Finished}, Case{"video-skipped", ShowResult::Skipped},
                 Case{"video-failed", ShowResult::Failed}, Case{"mobile-only", ShowResult::Failed}}) {
    SCOPED_TRACE(c.profile);
    // start() registers the modules and services on its engine, so each case gets an engine of its
    // own and the fixture's stays unstarted.
    test::SimRig fresh;
    fresh.start(c.profile);
    VideoAds& videos = fresh.services->videoAds();
    videos.initialize("game", true);
    fresh.run(2);
    // Left empty until the callback runs, which tells a missing callback apart from a reported
    // failure.
    std::optional<ShowResult> result;
    videos.show("rewardedVideo", [&](ShowResult r) { result = r; });
    fresh.run(7);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.expected);
  }
}

TEST_F(SimNetworks, AnalyticsEventsKeepTheirOrderAndGoToTheDataFolder) {
  std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "busline-analytics-test";
  // Cleared first, because the check at the end compares the whole file with this run's names.
  std::filesystem::remove_all(folder);
  start("default", folder);
  Analytics& analytics = services->analytics();
  analytics.checkAndFixDependencies([&](DependencyStatus) { analytics.setCollectionEnabled(true); });
  std::vector<std::string> names;
  for (int i = 0; i < 50; ++i) {
    names.push_back("Level_" + std::to_string(i) + "_Clicked");
    // The name is copied into the callback; a reference to names.back() would dangle once the
    // vector grows and moves its strings.
    analytics.checkAndFixDependencies(
        [&analytics, name = names.back()](DependencyStatus) { analytics.logEvent(name); });
  }
  // No frame is run in this test, so both checks below rely on flush() to get the queued callbacks
  // done.
  analytics.flush();
  EXPECT_EQ(analytics.loggedEvents(), names);
  std::ifstream in(folder / "analytics.jsonl");
  std::string line;
  std::vector<std::string> written;
  while (std::getline(in, line)) written.push_back(nlohmann::json::parse(line)["name"].get<std::string>());
  EXPECT_EQ(written, names);
  std::filesystem::remove_all(folder);
}

TEST_F(SimNetworks, ToastsQueueAndEachStaysForAShortWhile) {
  start("default");
  ToastSystem& toasts = *ToastSystem::find(engine);
  toasts.show("one");
  toasts.show("two");
  run(0.1);
  EXPECT_EQ(toasts.current(), "one");
  EXPECT_NE(engine.find("Toast Overlay/Toast/Toast Text"), nullptr);
  // Starting 0.1 s in, each further wait ends shortly after a toast's time is up, when the next
  // one has taken its place.
  run(ToastSystem::kShortSeconds);
  EXPECT_EQ(toasts.current(), "two");
  run(ToastSystem::kShortSeconds);
  EXPECT_EQ(toasts.current(), "");
  EXPECT_EQ(toasts.history().size(), 2u);
}

}  // namespace
}  // namespace bl::ads
