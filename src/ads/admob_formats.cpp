/*
 * Each request creates an SDK ad, hangs handlers on its events and then loads it. The interstitial
 * and the rewarded video ask for their next ad as soon as one is shown, so the member holding the
 * ad already points at the next one while the old one is still on screen. A reward travels from
 * the SDK's callback through sendRewardMessage to the object kept in callSender. Handlers test the
 * owning component first, because the format object they use is destroyed along with it.
 */
#include "ads/admob_formats.h"

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace busline {

using namespace bl::ads;

// The owner reference and f are both stored inside the returned closure, so a handler stays valid
// after this context is gone. The owner is tested on each call, not when the handler is made.
std::function<void()> AdFormatContext::guard(std::function<void()> f) const {
  return [owner = owner, f = std::move(f)] {
    if (owner) f();
  };
}

// The receiver is resolved when the reward arrives, since it may have been destroyed while the ad
// was playing. A null receiver costs only a log line.
void sendRewardMessage(bl::Log& log, const bl::Ref<bl::Object>& receiver) {
  if (bl::Object* target = receiver.get()) {
    // The message is found by its name: AdsManager registers the same string in describe(), and
    // the two must stay equal.
    target->sendMessage("CallBackMethod", true);
  } else {
    log.info("the reward has no receiver: nothing is sent");
  }
}

// ---- Banner

Banner::Banner(AdFormatContext context, std::string id)
    : bannerID(std::move(id)), context_(std::move(context)) {}

void Banner::RequestBanner() {
  request(AdSize::SmartBanner);
}

void Banner::RequestSimpleBanner() {
  request(AdSize::Banner);
}

void Banner::request(AdSize size) {
  if (isBannerLoaded) return;
  // A new view would leave the old one on screen for good: it goes first.
  if (bannerView) bannerView->destroy();
  bannerView = context_.sdk->createBanner(bannerID, size, AdPosition::Top);
  bl::Log* log = context_.log;
  // Capturing this is enough here, because the banner belongs to the component that guard() tests.
  bannerView->events.loaded = context_.guard([this, log] {
    log->info("HandleAdLoaded event received.");
    log->info("HandleAdOpened event received");
    // The wish is read when the load finishes, so a HideBanner or ShowBanner made during the load
    // still counts.
    if (hideWanted_ && bannerView) bannerView->hide();
  });
  bl::Ref<bl::Component> owner = context_.owner;
  // guard() wraps only functions without arguments, so handlers that receive a message test the
  // owner themselves.
  bannerView->events.failedToLoad = [owner, log](const std::string& message) {
    if (owner) log->info("HandleFailedToReceiveAd event received with message: " + message);
  };
  bannerView->events.closed = context_.guard([log] { log->info("HandleAdClosed event received"); });
  bannerView->events.leftApplication =
      context_.guard([log] { log->info("HandleAdLeftApplication event received"); });
  // The load comes after all the handlers are set, so an event raised early in the load still
  // finds its handler.
  bannerView->load(AdRequest{});
  if (hideWanted_) bannerView->hide();
}

void Banner::ShowBanner() {
  hideWanted_ = false;
  if (bannerView) bannerView->show();
}

void Banner::HideBanner() {
  hideWanted_ = true;
  if (bannerView) bannerView->hide();
}

// hideWanted_ is left alone, so a banner that was hidden before being destroyed is hidden again
// when the next one is requested.
void Banner::DestroyBanner() {
  if (!bannerView) return;
  bannerView->destroy();
  bannerView.reset();
  isBannerLoaded = false;
}

// ---- Interstitial

Interstitial::Interstitial(AdFormatContext context, std::string id)
    : interID(std::move(id)), context_(std::move(context)) {}

void Interstitial::RequestInterstitial() {
  if (interstitial) {
    // The ad on screen is not destroyed here: only this reference goes, and shown_ holds the ad
    // until its closed handler runs.
    if (interstitial != shown_) interstitial->destroy();
    interstitial.reset();
  }
  interstitial = context_.sdk->createInterstitial(interID);
  bl::Log* log = context_.log;
  bl::Ref<bl::Component> owner = context_.owner;
  // A raw pointer, used only for comparison. A shared_ptr captured in the ad's own handler would
  // make the ad keep itself alive.
  InterstitialAd* self = interstitial.get();
  interstitial->events.loaded =
      context_.guard([log] { log->info("HandleInterstitialLoaded event received."); });
  interstitial->events.failedToLoad = [owner, log](const std::string& message) {
    if (owner) log->info("HandleInterstitialFailedToLoad event received with message: " + message);
  };
  interstitial->events.opening =
      context_.guard([log] { log->info("HandleInterstitialOpened event received"); });
  interstitial->events.closed = context_.guard([this, log, self] {
    log->info("HandleInterstitialClosed event received");
    // Only the ad recorded as shown is released; a close event from another ad leaves shown_ as it
    // is.
    if (shown_.get() == self) {
      shown_->destroy();
      shown_.reset();
    }
    // Closing starts a fresh load. If A is shown and the show requested B, closing A destroys A,
    // then this request destroys B and loads C.
    RequestInterstitial();
  });
  interstitial->events.leftApplication =
      context_.guard([log] { log->info("HandleInterstitialLeftApplication event received"); });
  interstitial->load(AdRequest{});
}

void Interstitial::ShowInterstitial() {
  if (!interstitial) return;
  if (!interstitial->isLoaded()) {
    context_.log->info("Interstitial is not ready yet.");
    return;
  }
  // Must be set before RequestInterstitial runs, which spares only the ad equal to shown_;
  // otherwise it would destroy the ad now being shown.
  shown_ = interstitial;
  interstitial->show();
  RequestInterstitial();
}

bool Interstitial::IsInterLoaded() const {
  return interstitial && interstitial->isLoaded();
}

// ---- RewardedVideo

RewardedVideo::RewardedVideo(AdFormatContext context, std::string id)
    : videoID(std::move(id)), context_(std::move(context)) {}

void RewardedVideo::RequestRewardedVideo() {
  rewardBasedVideo = context_.sdk->createRewarded(videoID);
  bl::Log* log = context_.log;
  bl::Ref<bl::Component> owner = context_.owner;
  RewardedAd::Events& e = rewardBasedVideo->events;
  e.loaded = context_.guard([log] { log->info("HandleRewardedAdLoaded event received"); });
  e.failedToLoad = [owner, log](const std::string& message) {
    if (owner) log->info("HandleRewardedAdFailedToLoad event received with message: " + message);
  };
  e.opening = context_.guard([log] { log->info("HandleRewardedAdOpening event received"); });
  e.failedToShow = [owner, log](const std::string& message) {
    if (owner) log->info("HandleRewardedAdFailedToShow event received with message: " + message);
  };
  // The kind and amount of the reward are ignored; only the fact that it was earned is passed on.
  e.earnedReward = [owner, this](const Reward&) {
    if (owner) HandleUserEarnedReward();
  };
  e.closed = context_.guard([log] { log->info("HandleRewardedAdClosed event received"); });
  rewardBasedVideo->load(AdRequest{});
  isRewarded = false;
}

// The sender is stored before the loaded check, so a call that shows nothing still replaces the
// previous receiver.
void RewardedVideo::ShowVideoAd(bl::Ref<bl::Object> sender) {
  callSender = std::move(sender);
  if (!IsVideoAdLoaded()) return;
  rewardBasedVideo->show();
  RequestRewardedVideo();
}

// Takes no sender, so a reward goes to the object left by the last ShowVideoAd, or to nobody if
// there was none.
void RewardedVideo::ShowRewardedVideo() {
  if (!IsVideoAdLoaded()) {
    context_.log->info("Reward based video ad is not ready yet.");
    return;
  }
  isRewarded = false;
  rewardBasedVideo->show();
  RequestRewardedVideo();
}

bool RewardedVideo::IsVideoAdLoaded() const {
  return rewardBasedVideo && rewardBasedVideo->isLoaded();
}

void RewardedVideo::HandleUserEarnedReward() {
  if (isRewarded) return;
  isRewarded = true;
  RequestRewardedVideo();
  // Sent last, so the next ad has already been requested when the receiver's code runs.
  sendRewardMessage(*context_.log, callSender);
}

// ---- RewardedInter

RewardedInter::RewardedInter(AdFormatContext context, std::string id)
    : rewardedInterID(std::move(id)), context_(std::move(context)) {}

void RewardedInter::RequestRewardedInter() {
  rewardedInter.reset();
  // Marks which request an answer belongs to. If request 2 starts while 1 is still loading,
  // requestNumber_ is 2 and the ad arriving with number 1 is dropped.
  int number = ++requestNumber_;
  bl::Log* log = context_.log;
  bl::Ref<bl::Component> owner = context_.owner;
  context_.sdk->loadRewardedInterstitial(
      rewardedInterID, AdRequest{},
      [this, owner, log, number](std::shared_ptr<RewardedInterstitialAd> ad, const std::string& error) {
        // The owner must be tested first, since requestNumber_ is read through this, which is gone
        // with the owner. A failed load leaves the format empty until the next request.
        if (!owner || !error.empty() || !ad || number != requestNumber_) return;
        rewardedInter = ad;
        RewardedInterstitialAd::Events& e = ad->events;
        e.failedToPresent =
            context_.guard([log] { log->info("Rewarded interstitial ad has failed to present."); });
        e.presented = context_.guard([log] { log->info("Rewarded interstitial ad has presented."); });
        e.dismissed =
            context_.guard([log] { log->info("Rewarded interstitial ad has dismissed presentation."); });
        e.paid = context_.guard([log] { log->info("Rewarded interstitial ad has received a paid event."); });
      });
  isRewarded = false;
}

void RewardedInter::ShowRewardedInter(bl::Ref<bl::Object> sender) {
  callSender = std::move(sender);
  if (!rewardedInter) {
    context_.log->info("Rewarded inter ad is not ready yet.");
    return;
  }
  bl::Ref<bl::Component> owner = context_.owner;
  // The next ad is requested from the reward callback, not straight after the show, so
  // rewardedInter keeps holding the ad while it plays.
  rewardedInter->show([this, owner](const Reward&) {
    if (!owner) return;
    isRewarded = true;
    // Copied before the new request, so nothing that happens from here on can change who gets the
    // message.
    bl::Ref<bl::Object> receiver = callSender;
    RequestRewardedInter();
    sendRewardMessage(*context_.log, receiver);
  });
}

}  // namespace busline
