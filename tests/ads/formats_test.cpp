// Interstitials, banners and native ads through the facade, and what a scene
// load does to the banner and the native ad.
#include "ads/native_ad_script.h"
#include "ads/vantor_ads_script.h"
#include "ads_test_support.h"

namespace busline::test {
namespace {

// The first call uses up the loaded ad, so the second finds none. Eight seconds later the ad must
// have closed normally, not been cut off by the load of its successor, and that successor must be
// ready.
TEST_F(AdsTest, AnInterstitialShownTwiceShowsOnceAndStillClosesAfterTheReload) {
  start("default");
  manager->ShowAdmobInterstitial();
  manager->ShowAdmobInterstitial();  // the fresh one has not loaded yet
  run(0.1);
  EXPECT_EQ(count("interstitial", "opening"), 1);
  run(8);
  EXPECT_EQ(count("interstitial", "closed"), 1);
  EXPECT_EQ(count("interstitial", "cut off"), 0);
  EXPECT_TRUE(manager->admob->IsInterLoaded());
}

// The video-only profile has a video ready on the second network; the zero count of video shows
// proves it was not used in place of the missing interstitial.
TEST(Interstitial, NothingLoadedMeansNothingShownAndNoFallBack) {
  for (const char* profile : {"none", "offline", "video-only"}) {
    SCOPED_TRACE(profile);
    AdsRig rig;
    rig.start(profile);
    rig.manager->ShowAdmobInterstitial();
    rig.run(1);
    EXPECT_EQ(rig.count("interstitial", "opening"), 0);
    EXPECT_EQ(rig.count("video", "show"), 0);
    EXPECT_FALSE(rig.sim().fullScreenShowing());
  }
}

// A first view left standing would put two banners on screen, and a hide could leave one behind.
// The single destroy event and the single visible banner rule that out.
TEST_F(AdsTest, ASecondBannerRequestTakesTheOldViewDownSoHideStillHidesEveryBanner) {
  start("default");
  EXPECT_EQ(sim().overlay().visibleBanners(), 1);
  manager->RequestBanner();
  run(1.5);
  EXPECT_EQ(count("banner", "destroy"), 1);
  EXPECT_EQ(sim().overlay().visibleBanners(), 1);
  manager->HideBanner();
  run(0.1);
  EXPECT_EQ(sim().overlay().visibleBanners(), 0);
}

// The hide comes before any frame has run, so it has to be remembered until the banner loads. The
// loaded count of 1 makes sure that the hide, not a missing ad, explains the empty overlay.
TEST_F(AdsTest, ABannerHiddenBeforeTheNetworkStartedStaysHiddenWhenItLoadsUntilShown) {
  // A level started on its own makes the manager and hides the banner in the same moment.
  bl::ads::SimSettings settings;
  ASSERT_TRUE(bl::ads::simProfile("default", settings));
  startWithoutRunning(settings);
  manager->HideBanner();
  run(3);
  EXPECT_EQ(count("banner", "loaded"), 1);
  EXPECT_EQ(sim().overlay().visibleBanners(), 0);
  manager->ShowBanner();
  run(0.1);
  EXPECT_EQ(sim().overlay().visibleBanners(), 1);
}

TEST_F(AdsTest, ANativeAdAskedForBeforeItLoadedIsShownAtTheNextAsk) {
  bl::ads::SimSettings slowNative;
  // With a 3 s delay and 2 s run by start, the first ask comes too early; the 4 s run after it
  // leaves time for the load before the second.
  slowNative.loadDelay = 3;
  start(slowNative);  // two seconds in: nothing has loaded
  manager->ShowNativeAd();
  run(0.1);
  EXPECT_FALSE(panel()->panelShown());
  run(4);
  manager->ShowNativeAd();
  run(0.1);
  EXPECT_TRUE(panel()->panelShown());
  EXPECT_FALSE(panel()->adHeadline->text().empty());
}

TEST(NativeAd, EveryElementIsFilledAndTheImageOnlyWhenTheAdHasOne) {
  for (bool hasImage : {true, false}) {
    SCOPED_TRACE(hasImage);
    bl::ads::SimSettings settings;
    settings.nativeHasImage = hasImage;
    AdsRig rig;
    rig.start(settings);
    rig.manager->ShowNativeAd();
    rig.run(0.1);
    AdmobNativeAd& p = *rig.panel();
    EXPECT_TRUE(p.panelShown());
    for (bl::Text* t :
         {p.adHeadline.get(), p.adBodyText.get(), p.adAdvertiser.get(), p.adCallToAction.get()}) {
      EXPECT_FALSE(t->text().empty()) << t->object().name();
    }
    EXPECT_TRUE(p.adIcon->texture && p.adChoices->texture);
    // With an image the element must be both enabled and textured; without one, it is enough that
    // either is missing.
    EXPECT_EQ(p.adImage->enabled() && p.adImage->texture != nullptr, hasImage);
    EXPECT_EQ(rig.count("native", "views registered"), 1);
  }
}

TEST(SceneLoads, TheBannerAndTheNativeAdFollowTheSceneName) {
  struct Case {
    const char* scene;
    bool bannerShown;
    bool nativeDismissed;
  };
  const Case cases[] = {{"LoadingScene", false, false},
                        {"Level", false, true},
                        {"MainMenu", true, true},
                        {"ModeSelection", true, true},
                        {"LevelSelection", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    AdsRig rig;
    rig.start("default");
    // Starting with the native ad asked for and the banner hidden makes each outcome visible: a
    // banner seen afterwards was brought back by the scene load.
    rig.manager->ShowNativeAd();
    rig.manager->HideBanner();
    rig.run(0.1);
    // Ads were already loaded during start, so only loads above this count belong to the scene
    // change. A dismissed ad must also be followed by a new load.
    int nativeLoads = rig.count("native", "load");
    rig.engine.scenes().loadScene(c.scene);
    rig.run(0.1);
    EXPECT_EQ(rig.sim().overlay().visibleBanners() == 1, c.bannerShown);
    EXPECT_EQ(rig.count("native", "destroy") == 1, c.nativeDismissed);
    EXPECT_EQ(rig.count("native", "load") > nativeLoads, c.nativeDismissed);
  }
}

// Uses a bare engine, as the rig would make a manager. Two lookups and one warning show that the
// second stays silent.
TEST(AdsLookup, AMissingManagerIsLoggedOnceAndAnsweredWithNothing) {
  bl::Engine engine;
  engine.log().setPrintLevel(bl::LogLevel::Error);
  EXPECT_EQ(findAdsManager(engine), nullptr);
  EXPECT_EQ(findAdsManager(engine), nullptr);
  EXPECT_EQ(engine.log().count(bl::LogLevel::Warning), 1);
}

// A second ensureAdsManager after the scene load must hand back the same object rather than make
// another.
TEST_F(AdsTest, TheTemplateMakesOneManagerThatOutlivesSceneLoads) {
  start("default");
  engine.scenes().loadScene("MainMenu");
  run(0.1);
  EXPECT_EQ(ensureAdsManager(engine), manager);
  EXPECT_EQ(findAdsManager(engine), manager);
  EXPECT_TRUE(manager->object().persistent());
}

}  // namespace
}  // namespace busline::test

namespace busline::test {
namespace {

TEST(VideoNetworkStart, UnsupportedAlreadyStartedAndMissingIdAreEachSaidAndNothingMore) {
  struct Case {
    const char* name;
    bool supported, initialized, gameId;
    int initializeCalls, warnings, errors;
    bool videosLater;
  };
  // A network that is already running gets no second initialize call yet still offers videos; an
  // unsupported one is only a warning, a missing game id an error.
  const Case cases[] = {{"normal", true, false, true, 1, 0, 0, true},
                        {"unsupported", false, false, true, 0, 1, 0, false},
                        {"already initialised", true, true, true, 0, 0, 0, true},
                        {"no game id", true, false, false, 0, 0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bl::ads::SimSettings settings;
    settings.videoSupported = c.supported;
    settings.videoInitialized = c.initialized;
    AdsRig rig;
    rig.startWithoutRunning(settings);
    if (!c.gameId) rig.manager->vantorAd->androidGameId.clear();  // before its first frame
    rig.run(3);
    EXPECT_EQ(rig.count("video", "initialize"), c.initializeCalls);
    EXPECT_EQ(rig.engine.log().count(bl::LogLevel::Warning), c.warnings);
    EXPECT_EQ(rig.engine.log().count(bl::LogLevel::Error), c.errors);
    EXPECT_EQ(rig.manager->IsVantorAdAvailabe(), c.videosLater);
  }
}

}  // namespace
}  // namespace busline::test
