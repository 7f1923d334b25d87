// The behaviour settings: every named profile, changes from JSON, and the
// errors a bad settings file gets.
#include "platform/ads/sim_settings.h"

#include <fstream>

#include <gtest/gtest.h>

namespace bl::ads {
namespace {

TEST(SimSettings, EveryProfileNameIsKnownAndSaysWhatItChanges) {
  // One row of the table: the values a profile must end up with, including those it leaves at
  // their defaults.
  struct Case {
    const char* name;
    bool bannerFills, videoFills, online;
    double loadDelay;
    VideoOutcome video;
    RewardedOutcome rewarded;
  };
  const Case cases[] = {
      {"default", true, true, true, 1, VideoOutcome::Finished, RewardedOutcome::Earned},
      {"none", false, false, true, 1, VideoOutcome::Finished, RewardedOutcome::Earned},
      {"mobile-only", true, false, true, 1, VideoOutcome::Finished, RewardedOutcome::Earned},
      {"video-only", false, true, true, 1, VideoOutcome::Finished, RewardedOutcome::Earned},
      {"video-skipped", true, true, true, 1, VideoOutcome::Skipped, RewardedOutcome::ClosedEarly},
      {"video-failed", true, true, true, 1, VideoOutcome::Failed, RewardedOutcome::FailedToShow},
      {"slow", true, true, true, 10, VideoOutcome::Finished, RewardedOutcome::Earned},
      {"offline", true, true, false, 1, VideoOutcome::Finished, RewardedOutcome::Earned},
  };
  // Ties the table to the list of names, so a profile added without a row here fails the test.
  ASSERT_EQ(simProfileNames().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh settings for each row, so that nothing set by one profile carries over into the next.
    SimSettings s;
    ASSERT_TRUE(simProfile(c.name, s));
    // Only the first entry of the fill list is compared, which decides the first load.
    EXPECT_EQ(s.fill[static_cast<int>(AdFormat::Banner)].front(), c.bannerFills);
    EXPECT_EQ(s.fill[static_cast<int>(AdFormat::Video)].front(), c.videoFills);
    EXPECT_EQ(s.online, c.online);
    EXPECT_DOUBLE_EQ(s.loadDelay, c.loadDelay);
    EXPECT_EQ(s.videoOutcome, c.video);
    EXPECT_EQ(s.rewardedOutcome, c.rewarded);
  }
  SimSettings untouched;
  EXPECT_FALSE(simProfile("sometimes", untouched));
}

TEST(SimSettings, JsonStartsFromItsProfileAndChangesSingleValues) {
  SimSettings s;
  std::string error;
  // The delay of 10 checked below isn't in the JSON: it comes from "slow", and the other keys are
  // laid over that profile.
  ASSERT_TRUE(applySimJson(nlohmann::json::parse(R"({"profile": "slow", "videoFill": [false, true],
      "videoOutcome": "skipped", "online": false, "showDuration": 2})"),
                           s, error))
      << error;
  EXPECT_DOUBLE_EQ(s.loadDelay, 10);
  EXPECT_EQ(s.fill[static_cast<int>(AdFormat::Video)], (std::vector<bool>{false, true}));
  EXPECT_EQ(s.videoOutcome, VideoOutcome::Skipped);
  EXPECT_FALSE(s.online);
  EXPECT_DOUBLE_EQ(s.showDuration, 2);
}

TEST(SimSettings, BadValuesAreRefusedWithTheKeyNamedAndChangeNothing) {
  // json is the input, and named is text the error must contain: the offending key, or "object"
  // for the last row, where the top level is a list and has no key to name.
  struct Case {
    const char* json;
    const char* named;
  };
  const Case cases[] = {
      {R"({"profile": "later"})", "profile"},
      {R"({"bannerFill": []})", "bannerFill"},
      {R"({"nativeFill": [true, 1]})", "nativeFill"},
      {R"({"loadDelay": -1})", "loadDelay"},
      {R"({"online": "yes"})", "online"},
      {R"({"videoOutcome": "watched"})", "videoOutcome"},
      {R"({"rewardedOutcome": 2})", "rewardedOutcome"},
      {R"({"fillRate": 0.5})", "fillRate"},
      {R"([1, 2])", "object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Starts from the defaults, online with a delay of 1 s, so the two checks at the end of the
    // loop show whether a refused value got through.
    SimSettings s;
    std::string error;
    EXPECT_FALSE(applySimJson(nlohmann::json::parse(c.json), s, error));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_TRUE(s.online);
    EXPECT_DOUBLE_EQ(s.loadDelay, 1);
  }
}

TEST(SimSettings, TheOptionTakesAProfileOrAFile) {
  SimSettings s;
  std::string error;
  EXPECT_TRUE(readSimOption("offline", s, error));
  EXPECT_FALSE(s.online);

  std::string file = ::testing::TempDir() + "/sim-settings.json";
  // The unnamed stream closes at the end of this statement, so the text is on disk before it is
  // read. The first line is a comment, which strict JSON doesn't allow but a settings file may
  // have.
  std::ofstream(file) << "// fills once, then never\n{\"interstitialFill\": [true, false]}\n";
  ASSERT_TRUE(readSimOption(file, s, error)) << error;
  // s was left offline by the profile above, so true here shows that a file starts from the
  // defaults and not from what s held.
  EXPECT_TRUE(s.online);
  EXPECT_EQ(s.fill[static_cast<int>(AdFormat::Interstitial)], (std::vector<bool>{true, false}));

  // Replaces the good file with one cut off inside a value.
  std::ofstream(file) << "{\"interstitialFill\": tru";
  EXPECT_FALSE(readSimOption(file, s, error));
  EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
  // Neither a profile nor a file has this name, and the error then points to the option itself.
  EXPECT_FALSE(readSimOption("no-such-profile-or-file", s, error));
  EXPECT_NE(error.find("--sim"), std::string::npos) << error;
}

}  // namespace
}  // namespace bl::ads
