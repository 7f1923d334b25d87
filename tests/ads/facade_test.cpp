// The operations the screens call on the facade, under every behaviour of the
// simulated networks: none fails, none logs an error, and a full-screen ad
// never blocks the next call.
#include "ads_test_support.h"

namespace busline::test {
namespace {

TEST(Facade, TheScreensCallsWorkUnderEveryProfile) {
  for (const std::string& profile : bl::ads::simProfileNames()) {
    SCOPED_TRACE(profile);
    AdsRig rig;
    rig.start(profile);
    AdsManager& ads = *rig.manager;
    // Roughly a menu, a loading screen, a level with its pause menu and a level-end screen.
    ads.ShowAdmobInterstitial();
    ads.LogEvent("ModeSelection");
    rig.run(7);
    ads.HideBanner();
    ads.ShowNativeAd();
    rig.engine.scenes().loadScene("Level");
    rig.run(1);
    ads.HideBanner();
    ads.ShowAdmobInterstitial();
    ads.RequestAdmobInterstitial();
    rig.run(7);
    ads.ShowBanner();
    ads.ShowRewardedVideoAd(rig.probe(), rig.payProbe());
    rig.run(8);
    ads.ShowAdmobInterstitial();
    ads.ShowBanner();
    ads.LogEvent("Level_3_Failed");
    rig.run(8);
    EXPECT_EQ(rig.engine.log().count(bl::LogLevel::Error), 0);
    EXPECT_FALSE(rig.sim().fullScreenShowing());
    rig.services->analytics().flush();
    EXPECT_EQ(rig.services->analytics().loggedEvents(),
              (std::vector<std::string>{"ModeSelection", "Level_3_Failed"}));
    EXPECT_LE(rig.probe()->rewards, 1);
  }
}

}  // namespace
}  // namespace busline::test
