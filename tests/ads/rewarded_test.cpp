// Rewarded videos through the facade under each simulation profile: which
// network shows, how many rewards are paid, the no-video toast; and the
// stored reward action, which runs once, for its own request, while its owner lives.
#include "ads/show_toast.h"
#include "ads_test_support.h"

namespace busline::test {
namespace {

// The video-failed case counts as shown by the first network, since a failed attempt is enough
// there: it pays nothing, and the second network is not tried. videoAdCount rises in every case,
// even when nothing could be shown.
TEST(RewardedVideo, EachProfileShowsFromTheRightNetworkAndPaysWhatWasEarned) {
  struct Case {
    const char* profile;
    const char* shownBy;  // "rewarded" (first network), "video" (second), "" (nothing)
    int rewards;
    int toasts;
  };
  const Case cases[] = {
      {"default", "rewarded", 1, 0},
      {"mobile-only", "rewarded", 1, 0},
      {"video-only", "video", 1, 0},
      {"video-skipped", "rewarded", 0, 0},
      {"video-failed", "rewarded", 0, 0},
      {"none", "", 0, 1},
      {"offline", "", 0, 1},
      {"slow", "", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    AdsRig rig;
    rig.start(c.profile);
    int loadsBefore = rig.count("rewarded", "load");
    rig.manager->ShowRewardedVideoAd(rig.probe(), rig.payProbe());
    rig.run(8);
    EXPECT_EQ(rig.probe()->rewards, c.rewards);
    EXPECT_EQ(rig.manager->videoAdCount, 1);
    EXPECT_EQ(rig.count("rewarded", "opening") + rig.count("rewarded", "failed to show") > 0,
              std::string(c.shownBy) == "rewarded");
    EXPECT_EQ(rig.count("video", "show") > 0, std::string(c.shownBy) == "video");
    ASSERT_EQ(static_cast<int>(rig.toasts().size()), c.toasts);
    if (c.toasts) {
      EXPECT_EQ(rig.toasts().front(), kNoVideosToast);
      EXPECT_GT(rig.count("rewarded", "load"), loadsBefore);  // a fresh load is asked for
    }
  }
}

// Calls the second network directly, so mobile-only ends in a toast here instead of falling back
// to the first network, which would have paid.
TEST(RewardedVideo, TheSecondNetworkPaysOnlyForAFinishedVideo) {
  struct Case {
    const char* profile;
    int rewards;
    size_t toasts;
  };
  for (Case c : {Case{"default", 1, 0}, Case{"video-skipped", 0, 0}, Case{"video-failed", 0, 0},
                 Case{"mobile-only", 0, 1}}) {
    SCOPED_TRACE(c.profile);
    AdsRig rig;
    rig.start(c.profile);
    rig.manager->ShowVantorAd(rig.probe(), rig.payProbe(), true);
    rig.run(8);
    EXPECT_EQ(rig.probe()->rewards, c.rewards);
    EXPECT_EQ(rig.toasts().size(), c.toasts);
  }
}

// Passing false drops both the toast and the fresh load that the same profile gets in the first
// test; the request is still counted.
TEST(RewardedVideo, WithoutTheToastFormNothingIsShownOrReloaded) {
  AdsRig rig;
  rig.start("none");
  int loads = rig.count("rewarded", "load");
  rig.manager->ShowRewardedVideoAd(rig.probe(), rig.payProbe(), false);
  rig.run(1);
  EXPECT_TRUE(rig.toasts().empty());
  EXPECT_EQ(rig.count("rewarded", "load"), loads);
  EXPECT_EQ(rig.manager->videoAdCount, 1);
}

// No frame is run between the two calls, so the reload is asked for before the video has played
// and must leave it and its reward alone.
TEST_F(AdsTest, AReloadRightAfterTheShowDoesNotCutOffTheVideoOrItsReward) {
  start("default");
  manager->ShowRewardedVideoAd(probe(), payProbe());
  manager->RequestVideoAd();
  run(8);
  EXPECT_EQ(probe()->rewards, 1);
  EXPECT_EQ(count("rewarded", "closed"), 1);
}

// Sends the reward message by hand a second time: the stored action was let go after its first
// run, so the count stays 1.
TEST_F(AdsTest, TheRewardActionRunsOnceAndALaterRewardMessageFindsNothing) {
  start("default");
  manager->ShowRewardedVideoAd(probe(), payProbe());
  run(8);
  ASSERT_EQ(probe()->rewards, 1);
  manager->object().sendMessage("CallBackMethod", true);
  EXPECT_EQ(probe()->rewards, 1);
  EXPECT_FALSE(manager->onVideoSuccessEvent.held());
}

// A skipped video pays nothing and leaves its action stored. The later ShowVideoAd does earn a
// reward, and the old action must not be paid with it.
TEST_F(AdsTest, ARequestThatStoresNoActionDoesNotRunAnOlderUnpaidOne) {
  bl::ads::SimSettings settings;
  settings.videoOutcome = bl::ads::VideoOutcome::Skipped;  // the second network pays nothing
  start(settings);
  manager->ShowVantorAd(probe(), payProbe(), true);
  run(8);
  ASSERT_TRUE(manager->onVideoSuccessEvent.held());
  manager->ShowVideoAd();  // the first network's video is earned, but this form asked for nothing
  run(8);
  EXPECT_EQ(count("rewarded", "earned reward"), 1);
  EXPECT_EQ(probe()->rewards, 0);
}

// The action sets a local flag, so a wrong call shows up without touching the destroyed probe.
// Warnings are counted after the destroy, so the one added comes from the run that follows.
TEST_F(AdsTest, AnActionWhoseOwnerIsGoneIsAWarningNotACall) {
  start("default");
  bool called = false;
  manager->ShowRewardedVideoAd(probe(), [&called] { called = true; });
  engine.destroy(&probe()->object());
  int before = warnings();
  run(8);
  EXPECT_FALSE(called);
  EXPECT_EQ(warnings(), before + 1);
}

// The second request replaces the stored action, and the replaced one must not run.
TEST_F(AdsTest, OnlyTheLatestOfTwoRequestsIsPaid) {
  start("default");
  int first = 0, second = 0;
  manager->ShowRewardedVideoAd(probe(), [&first] { ++first; });
  manager->ShowRewardedVideoAd(probe(), [&second] { ++second; });
  run(8);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// From 3 the counter goes back to 2, not to 1: the value 1 is seen only on the first call after 0.
TEST_F(AdsTest, ShowAdStepsTheAdCounterThroughTwoAndThree) {
  start("none");
  Constants::adCount = 0;
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    manager->ShowAd();
    seen.push_back(Constants::adCount);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 2, 3}));
}

}  // namespace
}  // namespace busline::test
