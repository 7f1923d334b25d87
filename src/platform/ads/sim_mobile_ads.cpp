/*
 * Acts out the mobile-ads SDK on top of an AdSimulation. SimMobileAds hands out the ad objects; a
 * load settles its outcome at once in simulateLoad() and reports it later from the simulation's
 * queue. Full-screen ads give their callbacks to startFullScreen(), which allows one show at a
 * time, and keep their progress in a FullScreenState. A pending load holds its ad or loader
 * weakly, while a running show and queued show events hold the ad strongly. The AdSimulation must
 * outlive every object made here, as they keep plain references to it.
 */
#include "platform/ads/sim_mobile_ads.h"

#include "platform/ads/house_ads.h"
#include "platform/core/engine.h"

namespace bl::ads {

namespace {

constexpr const char* kNoFill = "No fill.";
constexpr const char* kOffline = "Network error: the device is offline.";
constexpr const char* kNotReady = "The ad has not loaded.";
constexpr const char* kBusy = "Another full-screen ad is showing.";
constexpr const char* kShowFailed = "Internal error: the ad could not be shown.";

// Starts a load of `format` and calls `done(error)` when it ends ("" when it filled).
template <class Done>
void simulateLoad(AdSimulation& sim, AdFormat format, const std::string& unit, Done done) {
  sim.record(format, unit, "load");
  // The short circuit matters: an offline load takes no entry from the fill list. With {false,
  // true}, an offline load followed by two online ones gives offline, no fill, filled.
  bool fills = sim.settings().online && sim.takeFill(format);
  std::string error = !sim.settings().online ? kOffline : fills ? "" : kNoFill;
  // Even with no delay the result comes from a later pump(), never from inside load(), so the game
  // can still set its handlers after calling load().
  sim.post(sim.settings().loadDelay, [done = std::move(done), error] { done(error); });
}

// Handlers are optional for the game; calling an empty std::function would throw.
template <class F, class... Args>
void fire(const F& handler, Args&&... args) {
  if (handler) handler(std::forward<Args>(args)...);
}

// A banner strip whose visibility follows from three flags. Each call changes a flag and lets
// refresh() bring the overlay into line, so show() and hide() may come before the load ends.
class SimBanner : public BannerView, public std::enable_shared_from_this<SimBanner> {
 public:
  SimBanner(AdSimulation& sim, std::string unit, AdSize size, AdPosition position)
      : sim_(sim), unit_(std::move(unit)), size_(size), position_(position), id_(sim.nextBannerId()) {}
  // Dropping the last handle also takes the strip off the screen, without a "destroy" record.
  ~SimBanner() override { sim_.overlay().removeBanner(id_); }

  void load(const AdRequest&) override {
    if (destroyed_) return;
    // The weak pointer lets the game drop the banner during a load; the result is then discarded
    // without a record or an event.
    simulateLoad(sim_, AdFormat::Banner, unit_, [weak = weak_from_this()](const std::string& error) {
      auto self = weak.lock();
      if (!self || self->destroyed_) return;
      // A failed reload leaves loaded_ and houseAd_ alone, so an ad that was already up stays up.
      if (!error.empty()) {
        self->sim_.record(AdFormat::Banner, self->unit_, "failed to load", error);
        fire(self->events.failedToLoad, error);
        return;
      }
      self->loaded_ = true;
      // Kept as an index, not a reference: setHouseAds() may replace the list, and houseAd() wraps
      // the number to whatever list is current.
      self->houseAd_ = self->sim_.nextHouseAd();
      self->sim_.record(AdFormat::Banner, self->unit_, "loaded");
      self->refresh();
      fire(self->events.loaded);
    });
  }
  void show() override {
    if (destroyed_) return;
    hidden_ = false;
    sim_.record(AdFormat::Banner, unit_, "show");
    refresh();
  }
  void hide() override {
    if (destroyed_) return;
    hidden_ = true;
    sim_.record(AdFormat::Banner, unit_, "hide");
    refresh();
  }
  void destroy() override {
    if (destroyed_) return;
    // Final: later calls return early and a pending load reports nothing, so refresh() can only
    // remove the strip.
    destroyed_ = true;
    sim_.record(AdFormat::Banner, unit_, "destroy");
    refresh();
  }

 private:
  void refresh() {
    // A banner hidden while loading stays off screen when the load ends, and appears at the next
    // show().
    if (loaded_ && !hidden_ && !destroyed_)
      sim_.overlay().showBanner(id_, position_, size_, sim_.houseAd(houseAd_));
    else
      sim_.overlay().removeBanner(id_);
  }

  AdSimulation& sim_;
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  int id_;
  int houseAd_ = 0;
  bool loaded_ = false;
  bool hidden_ = false;  // a banner view shows itself once loaded
  bool destroyed_ = false;
};

// What interstitials, rewarded ads and rewarded interstitials share: one load, one show.
class FullScreenState {
 public:
  FullScreenState(AdSimulation& sim, AdFormat format, std::string unit)
      : sim_(sim), format_(format), unit_(std::move(unit)) {}
  AdSimulation& sim() const { return sim_; }
  AdFormat format() const { return format_; }
  const std::string& unit() const { return unit_; }
  bool loaded = false;
  // Nothing clears this, so another load on the same object does not make it ready again; a
  // further show needs a new ad object.
  bool used = false;
  // This flag and `destroyed` are set only by interstitials, the one full-screen type here that
  // has destroy().
  bool showing = false;
  bool destroyed = false;

 private:
  AdSimulation& sim_;
  AdFormat format_;
  std::string unit_;
};

// Loads the full-screen ad that holds `state`; when the load ends, records it and fires the ad's
// loaded or failed-to-load event (nothing when the ad is gone or destroyed by then).
template <class Ad>
void loadFullScreen(FullScreenState& state, std::weak_ptr<Ad> ad) {
  // `state` is a member of the ad, so the reference is valid only while the ad lives. That is why
  // the weak pointer is locked before state.destroyed is read.
  simulateLoad(state.sim(), state.format(), state.unit(), [&state, ad](const std::string& error) {
    auto self = ad.lock();
    if (!self || state.destroyed) return;
    if (!error.empty()) {
      state.sim().record(state.format(), state.unit(), "failed to load", error);
      fire(self->events.failedToLoad, error);
      return;
    }
    state.loaded = true;
    state.sim().record(state.format(), state.unit(), "loaded");
    fire(self->events.loaded);
  });
}

// An interstitial goes from loaded to used to closed, or is cut off by destroy(). A refused show
// is only recorded, since its events have no failed-to-show handler.
class SimInterstitial : public InterstitialAd, public std::enable_shared_from_this<SimInterstitial> {
 public:
  SimInterstitial(AdSimulation& sim, std::string unit)
      : state_(sim, AdFormat::Interstitial, std::move(unit)) {}

  void load(const AdRequest&) override {
    if (state_.destroyed) return;
    loadFullScreen(state_, weak_from_this());
  }
  bool isLoaded() const override { return state_.loaded && !state_.used && !state_.destroyed; }
  void show() override {
    AdSimulation& sim = state_.sim();
    if (!isLoaded()) {
      sim.record(state_.format(), state_.unit(), "show refused", kNotReady);
      return;
    }
    AdSimulation::FullScreen show;
    show.format = state_.format();
    show.unit = state_.unit();
    // The show holds the ad: the game may drop its handle at once and load the next one.
    show.closed = [self = shared_from_this()](bool) {
      // Cleared before the game's handler runs: a destroy() from there, or later, must not abort a
      // show that another ad has started meanwhile.
      self->state_.showing = false;
      self->state_.sim().record(self->state_.format(), self->state_.unit(), "closed");
      fire(self->events.closed);
    };
    // Being refused because another ad is showing does not spend this one: `used` is still false,
    // so show() can be tried again later.
    if (!sim.startFullScreen(std::move(show))) {
      sim.record(state_.format(), state_.unit(), "show refused", kBusy);
      return;
    }
    state_.used = true;
    state_.showing = true;
    sim.record(state_.format(), state_.unit(), "opening");
    // Posted, so the handler runs after show() has returned and not inside the game's own call.
    sim.post(0, [self = shared_from_this()] { fire(self->events.opening); });
  }
  void destroy() override {
    if (state_.destroyed) return;
    state_.destroyed = true;
    state_.sim().record(state_.format(), state_.unit(), "destroy");
    if (state_.showing) {
      // Order matters: the abort releases the show's reference to this ad, so no member is touched
      // after it.
      state_.showing = false;
      state_.sim().abortFullScreen();
    }
  }

 private:
  FullScreenState state_;
};

// A rewarded ad reports each refusal through failedToShow and gives its reward when the countdown
// ends, not when the ad closes. The settings' rewardedOutcome picks between a normal show, a
// failure and an early close.
class SimRewarded : public RewardedAd, public std::enable_shared_from_this<SimRewarded> {
 public:
  SimRewarded(AdSimulation& sim, std::string unit) : state_(sim, AdFormat::Rewarded, std::move(unit)) {}

  void load(const AdRequest&) override {
    loadFullScreen(state_, weak_from_this());
  }
  bool isLoaded() const override { return state_.loaded && !state_.used; }
  void show() override {
    AdSimulation& sim = state_.sim();
    // The first reason that applies wins: an ad that has not loaded reports that even while
    // another ad is on screen.
    std::string refusal = !isLoaded()                                                       ? kNotReady
                          : sim.fullScreenShowing()                                         ? kBusy
                          : sim.settings().rewardedOutcome == RewardedOutcome::FailedToShow ? kShowFailed
                                                                                            : "";
    if (!refusal.empty()) {
      // A loaded ad is spent by a failed show, unlike an interstitial. One that is still loading
      // is left alone and can be shown once its load ends.
      if (isLoaded()) state_.used = true;
      sim.record(state_.format(), state_.unit(), "failed to show", refusal);
      sim.post(0, [self = shared_from_this(), refusal] { fire(self->events.failedToShow, refusal); });
      return;
    }
    AdSimulation::FullScreen show;
    show.format = state_.format();
    show.unit = state_.unit();
    show.kind = "Video ad";
    show.countdownLabel = "Reward in";
    // Closing half-way skips countdownDone, so the game gets `closed` without `earnedReward`.
    show.closeAtHalf = sim.settings().rewardedOutcome == RewardedOutcome::ClosedEarly;
    // Runs once per show, ahead of `closed`, with the default Reward of 1 "coins". The captured
    // pointer keeps the ad alive even if the game has dropped it.
    show.countdownDone = [self = shared_from_this()] {
      self->state_.sim().record(self->state_.format(), self->state_.unit(), "earned reward");
      fire(self->events.earnedReward, Reward{});
    };
    show.closed = [self = shared_from_this()](bool) {
      self->state_.sim().record(self->state_.format(), self->state_.unit(), "closed");
      fire(self->events.closed);
    };
    // The result needs no test: fullScreenShowing() was false above, and nothing in between can
    // start a show.
    sim.startFullScreen(std::move(show));
    state_.used = true;
    sim.record(state_.format(), state_.unit(), "opening");
    sim.post(0, [self = shared_from_this()] { fire(self->events.opening); });
  }

 private:
  FullScreenState state_;
};

// Created only after its load has filled, so there is no loaded flag to test. Each object can be
// presented once.
class SimRewardedInterstitial : public RewardedInterstitialAd,
                                public std::enable_shared_from_this<SimRewardedInterstitial> {
 public:
  SimRewardedInterstitial(AdSimulation& sim, std::string unit)
      : state_(sim, AdFormat::RewardedInterstitial, std::move(unit)) {}

  void show(std::function<void(const Reward&)> earnedReward) override {
    AdSimulation& sim = state_.sim();
    if (state_.used || sim.fullScreenShowing() ||
        sim.settings().rewardedOutcome == RewardedOutcome::FailedToShow) {
      // Any refusal spends the ad, including one caused by another ad on screen; the game has to
      // load a new one.
      state_.used = true;
      sim.record(state_.format(), state_.unit(), "failed to present");
      sim.post(0, [self = shared_from_this()] { fire(self->events.failedToPresent); });
      return;
    }
    state_.used = true;
    AdSimulation::FullScreen show;
    show.format = state_.format();
    show.unit = state_.unit();
    show.countdownLabel = "Reward in";
    show.closeAtHalf = sim.settings().rewardedOutcome == RewardedOutcome::ClosedEarly;
    // The reward goes to the callback passed to show(), not to an event, so the callback is kept
    // with the show until it ends.
    show.countdownDone = [self = shared_from_this(), earnedReward] {
      self->state_.sim().record(self->state_.format(), self->state_.unit(), "earned reward");
      fire(earnedReward, Reward{});
    };
    show.closed = [self = shared_from_this()](bool) {
      self->state_.sim().record(self->state_.format(), self->state_.unit(), "dismissed");
      fire(self->events.dismissed);
    };
    sim.startFullScreen(std::move(show));
    sim.record(state_.format(), state_.unit(), "presented");
    // One posted action reports both events, so `paid` always follows `presented` in the same
    // frame.
    sim.post(0, [self = shared_from_this()] {
      fire(self->events.presented);
      self->state_.sim().record(self->state_.format(), self->state_.unit(), "paid");
      fire(self->events.paid);
    });
  }

 private:
  FullScreenState state_;
};

// Holds its own copy of the house ad, so its texts and sprite names stay the same when
// setHouseAds() replaces the list. The game reads the parts and lays them out; the simulation's
// overlay is not involved.
class SimNativeAd : public NativeAd {
 public:
  SimNativeAd(AdSimulation& sim, std::string unit, int houseAdIndex, bool hasImage)
      : sim_(sim), unit_(std::move(unit)), ad_(sim.houseAd(houseAdIndex)), hasImage_(hasImage) {}

  std::vector<std::shared_ptr<Sprite>> imageTextures() const override {
    if (!hasImage_) return {};
    // With an image the list has exactly one entry, which is null when the house ad names no image
    // sprite.
    return {sprite(ad_.imageSprite)};
  }
  std::shared_ptr<Sprite> adChoicesLogoTexture() const override { return sprite(kAdChoicesSprite); }
  std::shared_ptr<Sprite> iconTexture() const override { return sprite(ad_.iconSprite); }
  std::string headline() const override { return ad_.headline; }
  std::string body() const override { return ad_.body; }
  std::string advertiser() const override { return ad_.advertiser; }
  std::string callToAction() const override { return ad_.callToAction; }
  void registerViews(const Views& views) override {
    sim_.record(AdFormat::Native, unit_, "views registered", views.headline);
  }
  void destroy() override {
    if (destroyed_) return;
    // Only marks and records the end, once; the texts and sprites can still be read afterwards.
    destroyed_ = true;
    sim_.record(AdFormat::Native, unit_, "destroy");
  }

 private:
  std::shared_ptr<Sprite> sprite(const std::string& name) const {
    // An empty name means no sprite and skips the asset lookup. The error text of a lookup is not
    // passed on, so callers see just the pointer.
    if (name.empty()) return nullptr;
    std::string error;
    return sim_.engine().assets().get<Sprite>(name, &error);
  }

  AdSimulation& sim_;
  std::string unit_;
  HouseAd ad_;
  bool hasImage_;
  bool destroyed_ = false;
};

class SimNativeLoader : public NativeAdLoader, public std::enable_shared_from_this<SimNativeLoader> {
 public:
  SimNativeLoader(AdSimulation& sim, std::string unit) : sim_(sim), unit_(std::move(unit)) {}

  void load(const AdRequest&) override {
    // Dropping the loader before the load ends discards the result. A loader may load many times,
    // and each filled load makes a separate ad.
    simulateLoad(sim_, AdFormat::Native, unit_, [weak = weak_from_this()](const std::string& error) {
      auto self = weak.lock();
      if (!self) return;
      if (!error.empty()) {
        self->sim_.record(AdFormat::Native, self->unit_, "failed to load", error);
        fire(self->events.failedToLoad, error);
        return;
      }
      self->sim_.record(AdFormat::Native, self->unit_, "loaded");
      // Image presence is read when the load ends, while the fill was settled when it began.
      auto ad = std::make_shared<SimNativeAd>(self->sim_, self->unit_, self->sim_.nextHouseAd(),
                                              self->sim_.settings().nativeHasImage);
      fire(self->events.loaded, ad);
    });
  }

 private:
  AdSimulation& sim_;
  std::string unit_;
};

class SimMobileAds : public MobileAds {
 public:
  explicit SimMobileAds(AdSimulation& sim) : sim_(sim) {}

  void setRequestConfiguration(const RequestConfiguration& configuration) override {
    std::string devices;
    // The comma goes in front of every id but the first: "A" and "B" are recorded as "A,B".
    for (const std::string& id : configuration.testDeviceIds) devices += (devices.empty() ? "" : ",") + id;
    sim_.record("mobileAds", "", "request configuration", devices);
  }
  void initialize(std::function<void(bool)> done) override {
    sim_.record("mobileAds", "", "initialize");
    // initialized() stays false until initDelay has passed, and is already true when `done` runs.
    // Success is reported whatever the online setting says, as that affects loads only.
    sim_.post(sim_.settings().initDelay, [this, done = std::move(done)] {
      initialized_ = true;
      sim_.record("mobileAds", "", "initialized");
      if (done) done(true);
    });
  }
  void runOnMainThread(std::function<void()> action) override { sim_.post(0, std::move(action)); }
  bool initialized() const override { return initialized_; }

  std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override {
    sim_.record(AdFormat::Banner, unitId, "create");
    return std::make_shared<SimBanner>(sim_, unitId, size, position);
  }
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override {
    return std::make_shared<SimInterstitial>(sim_, unitId);
  }
  std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) override {
    return std::make_shared<SimRewarded>(sim_, unitId);
  }
  void loadRewardedInterstitial(
      const std::string& unitId, const AdRequest&,
      std::function<void(std::shared_ptr<RewardedInterstitialAd>, const std::string&)> done) override {
    // The ad does not exist during the load, so there is no handle to drop: `done` is called
    // either way, with an ad and an empty text or with nullptr and the error.
    simulateLoad(sim_, AdFormat::RewardedInterstitial, unitId,
                 [this, unitId, done = std::move(done)](const std::string& error) {
                   if (!error.empty()) {
                     sim_.record(AdFormat::RewardedInterstitial, unitId, "failed to load", error);
                     if (done) done(nullptr, error);
                     return;
                   }
                   sim_.record(AdFormat::RewardedInterstitial, unitId, "loaded");
                   if (done) done(std::make_shared<SimRewardedInterstitial>(sim_, unitId), "");
                 });
  }
  std::shared_ptr<NativeAdLoader> createNativeLoader(const std::string& unitId) override {
    return std::make_shared<SimNativeLoader>(sim_, unitId);
  }

 private:
  AdSimulation& sim_;
  bool initialized_ = false;
};

}  // namespace

// The result keeps a reference to `simulation`, so it has to be destroyed first, as ~AdServices()
// does.
std::unique_ptr<MobileAds> makeSimulatedMobileAds(AdSimulation& simulation) {
  return std::make_unique<SimMobileAds>(simulation);
}

}  // namespace bl::ads
