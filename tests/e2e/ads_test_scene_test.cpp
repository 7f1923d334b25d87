// The AdsTest developer scene end to end: every button of its panel clicked in
// turn under several behaviours of the simulated networks, with the report's
// SDK events, toasts, analytics events and rewards checked; and a real tap
// that a full-screen ad keeps from reaching the panel below it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "e2e/run_executable.h"
#include "e2e/script_lines.h"

namespace {

using nlohmann::json;

// Toasts are compared as whole strings, so these must match the scene's texts to the letter.
const char* kNoVideos = "Currently no videos are available! Please try later";
const char* kCopied = "Copied to clipboard: busline-ads-test";

std::string button(const std::string& name) {
  return "Canvas/Test Panel/" + name;
}

// Full-screen ads last 6 s (a 5 s countdown and the player's close), so each gets 7 s.
std::string clickEveryButton() {
  // The five ad buttons come first, 7 s apart, so that no ad is still covering the panel at the
  // next click. The quick buttons follow, with the banner hidden before it is shown again and the
  // native ad dismissed after it was shown. The reward count is sampled last, when every ad has
  // had time to pay out.
  std::string s;
  s += e2e::click(3, button("ShowInterstitial"));
  s += e2e::click(10, button("ShowRewardedVideo"));
  s += e2e::click(17, button("ShowVideAd"));
  s += e2e::click(24, button("ShowRewardedInterstitial"));
  s += e2e::click(31, button("ShowNativeAd"));
  s += e2e::click(31.5, button("LogTestEvent"));
  s += e2e::click(31.5, button("CopyTestText"));
  s += e2e::click(32, button("HideBanner"));
  s += e2e::click(32.5, button("ShowBanner"));
  s += e2e::click(33, button("LoadBanner"));
  s += e2e::click(33, button("LoadInterstitial"));
  s += e2e::click(33.5, button("DismissNativeAd"));
  s += e2e::sample(35, "Ads Test", "TestScript", "rewardsReceived");
  s += e2e::quit(36);
  return s;
}

json runAdsTest(const std::string& profile, const std::string& script, const std::string& dataDir) {
  std::string file = e2e::tempPath("ads-" + profile + ".jsonl");
  // The profile is part of the script's name, so runs under different profiles do not overwrite
  // each other's file.
  e2e::writeFile(file, script);
  auto r = e2e::runBusline({"--headless", "--scene", "AdsTest", "--sim", profile, "--script", file,
                            "--data-dir", dataDir, "--report", "-"});
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to return
  // the report.
  EXPECT_EQ(r.status, 0) << r.err;
  return e2e::parseReport(r);
}

// "sdk event" strings of the report, in order.
std::vector<std::string> sdkEvents(const json& report) {
  std::vector<std::string> out;
  // A report without the list counts as one with no events, so a missing key gives an empty result
  // instead of an exception.
  for (const json& e : report.value("adEvents", json::array())) {
    out.push_back(e["sdk"].get<std::string>() + " " + e["event"].get<std::string>());
  }
  return out;
}

// Whether `wanted` appear in `events` in this order (others may come between).
bool inOrder(const std::vector<std::string>& events, const std::vector<std::string>& wanted) {
  // Index of the next wanted event. It moves on one step per match, so a repeated entry needs a
  // repeated event: video-only lists "video show" twice and passes with nothing less than two
  // shows.
  size_t next = 0;
  for (const std::string& e : events) {
    if (next < wanted.size() && e == wanted[next]) ++next;
  }
  return next == wanted.size();
}

std::vector<std::string> toastTexts(const json& report) {
  std::vector<std::string> out;
  for (const json& t : report.value("toasts", json::array())) out.push_back(t["text"]);
  return out;
}

TEST(AdsTestScene, EveryButtonUnderEachProfile) {
  struct Case {
    const char* profile;
    int rewards;
    std::vector<std::string> toasts;
    std::vector<std::string> sdkOrder;  // must appear in this order
    std::vector<std::string> absent;    // must not appear at all
  };
  // The reward counts are not simply the number of finished ads. In default two ads earn a reward
  // and a video also finishes, yet the count is 2; in video-only two videos finish and the count
  // is 1. Skipping the video in video-skipped leaves 0. The two "no videos" toasts under none and
  // offline come before the copy toast because those buttons are clicked earlier.
  const std::vector<Case> cases = {
      {"default",
       2,
       {kCopied},
       {"mobileAds initialize", "mobileAds initialized", "banner loaded", "interstitial opening",
        "interstitial closed", "rewarded opening", "rewarded earned reward", "rewarded closed", "video show",
        "video result finished", "rewardedInterstitial presented", "rewardedInterstitial earned reward",
        "rewardedInterstitial dismissed", "native views registered", "banner hide", "banner show",
        "banner destroy", "native destroy"},
       {"interstitial cut off"}},
      {"none",
       0,
       {kNoVideos, kNoVideos, kCopied},
       {"mobileAds initialized", "interstitial failed to load", "rewarded failed to load"},
       {"interstitial opening", "rewarded opening", "video show", "native views registered"}},
      {"offline",
       0,
       {kNoVideos, kNoVideos, kCopied},
       {"mobileAds initialized", "interstitial failed to load"},
       {"interstitial opening", "rewarded opening", "video show"}},
      {"video-only",
       1,
       {kCopied},
       {"video ready", "video show", "video result finished", "video show", "video result finished"},
       {"interstitial opening", "rewarded opening"}},
      {"video-skipped",
       0,
       {kCopied},
       {"interstitial opening", "interstitial closed", "rewarded opening", "rewarded closed", "video show",
        "video result skipped"},
       {"rewarded earned reward", "rewardedInterstitial earned reward"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    std::string data = e2e::tempPath(std::string("ads-data-") + c.profile);
    // Clears what an earlier run may have left, since the analytics file read below must come from
    // this run.
    std::filesystem::remove_all(data);
    json report = runAdsTest(c.profile, clickEveryButton(), data);
    std::vector<std::string> events = sdkEvents(report);
    // Other events may come between the expected ones, so the order check cannot notice an
    // unwanted event; the absent list does that.
    EXPECT_TRUE(inOrder(events, c.sdkOrder)) << report["adEvents"].dump(1);
    for (const std::string& never : c.absent) {
      EXPECT_EQ(std::count(events.begin(), events.end(), never), 0) << never;
    }
    // Compared as a whole, so an extra toast, a missing one or a different order fails.
    EXPECT_EQ(toastTexts(report), c.toasts);
    EXPECT_EQ(report["analyticsEvents"], json::array({"AdsTest"}));
    EXPECT_EQ(report["clipboard"], json::array({"busline-ads-test"}));
    // The value is read by index next, so the test stops here if the sample is missing.
    ASSERT_EQ(report["samples"].size(), 1u);
    EXPECT_EQ(report["samples"][0]["value"], c.rewards);
    EXPECT_EQ(report["errors"], json::array());
    std::ifstream analytics(std::filesystem::path(data) / "analytics.jsonl");
    std::string line;
    // The event must also reach the file in the data directory, one JSON object per line, and not
    // just the report.
    ASSERT_TRUE(std::getline(analytics, line));
    EXPECT_EQ(json::parse(line)["name"], "AdsTest");
    std::filesystem::remove_all(data);
  }
}

// Headless runs have a 1280 x 720 screen: the 1920 x 1080 canvas at 2/3.
std::string tapAt(double t, float canvasX, float canvasY) {
  // Pointer lines take screen pixels, so canvas units are scaled down: the point (492, 740) used
  // below becomes (328, 493.3). Down and up are 0.05 s apart at the same place, which makes a tap.
  std::ostringstream at;
  at << ", \"x\": " << canvasX * 2 / 3 << ", \"y\": " << canvasY * 2 / 3;
  return e2e::line(t, "\"do\": \"pointer\", \"phase\": \"down\"" + at.str()) +
         e2e::line(t + 0.05, "\"do\": \"pointer\", \"phase\": \"up\"" + at.str());
}

TEST(AdsTestScene, AFullScreenAdTakesEveryTapUntilItCloses) {
  // The middle of the panel's "Show banner" button, in canvas units from the bottom left.
  const float x = 24 + 328 + 140, y = 500 + 380 - 96 - 44;
  // The interstitial opened at 3 s lasts until about 9 s, so the tap at 5 s falls on the ad and
  // the one at 10 s on the panel. Both hit the same point, so the second proves that the first was
  // aimed at the button.
  std::string script =
      e2e::click(3, button("ShowInterstitial")) + tapAt(5, x, y) + tapAt(10, x, y) + e2e::quit(11);
  json report = runAdsTest("default", script, e2e::tempPath("ads-data-modal"));
  std::vector<double> bannerShows;
  for (const json& e : report["adEvents"]) {
    if (e["sdk"] == "banner" && e["event"] == "show") bannerShows.push_back(e["t"]);
  }
  ASSERT_EQ(bannerShows.size(), 1u) << report["adEvents"].dump(1);
  // One show alone could still be the early tap passing through; the time shows that it came from
  // the late one.
  EXPECT_GT(bannerShows[0], 9.9);
}

}  // namespace

namespace {

TEST(SimOption, AFileChangesSingleValuesAndABadValueIsRefusedByName) {
  std::string settings = e2e::tempPath("sim-settings.json");
  // The file names a profile to start from and overrides two of its values; the rest stays as in
  // default.
  e2e::writeFile(settings, R"({"profile": "default", "interstitialFill": [false], "loadDelay": 0.25})");
  std::string script = e2e::tempPath("ads-sim-file.jsonl");
  e2e::writeFile(script, e2e::click(2, "Canvas/Test Panel/ShowInterstitial") + e2e::quit(3));
  auto r = e2e::runBusline(
      {"--headless", "--scene", "AdsTest", "--sim", settings, "--script", script, "--report", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  json report = e2e::parseReport(r);
  bool failed = false;
  for (const json& e : report["adEvents"]) {
    if (e["sdk"] == "interstitial" && e["event"] == "failed to load") {
      failed = true;
      EXPECT_NEAR(e["t"].get<double>(), 0.5 + 0.25, 0.05);  // started at 0.5 s, a 0.25 s load
    }
    // Applies to the events of all the networks, so the click at 2 s must not open another ad in
    // place of the one that failed.
    EXPECT_NE(e["event"], "opening");
  }
  // Without this a report with no failure event would pass, as the time check inside the loop
  // would not run.
  EXPECT_TRUE(failed);

  // Reuses the same path, now with a key that the settings do not know.
  e2e::writeFile(settings, R"({"fillRate": 0.5})");
  // One value is neither a profile nor a settings file, the other is a readable file with an
  // unknown key. Both must end with status 2 and name the option, instead of running with
  // defaults.
  for (const std::string& bad : {std::string("sometimes"), settings}) {
    auto refused = e2e::runBusline({"--headless", "--scene", "AdsTest", "--sim", bad, "--seconds", "1"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--sim"), std::string::npos) << refused.err;
  }
}

}  // namespace
