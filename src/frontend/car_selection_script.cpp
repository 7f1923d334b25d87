/*
 * Steps through the buses on sale by moving a camera along them, and sells locked ones for saved
 * coins. The camera position, lock panel, price and purchase all follow from selectedCarNum, so a
 * change to it must be followed by moveCamera and CheckForLock. Coins and unlocks are read from
 * SavedProgress afresh for each action instead of being kept here. Unlocks are numbered from 1,
 * whereas the price table and the saved choice of bus use the index from 0.
 */
#include "frontend/car_selection_script.h"

#include <algorithm>
#include <limits>

#include "ads/ads_lookup.h"
#include "ads/ads_manager.h"
#include "frontend/scene_flow.h"
#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/number_format.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"
#include "state/constants.h"
#include "state/saved_progress.h"

namespace busline {

namespace {

constexpr float kCamSeconds = 1;  // s the camera takes to the next bus

// Null in gives null out, so callers can pass the pointer of an unset reference straight in.
bl::RectTransform* rectOf(bl::Object* o) {
  return o ? o->getComponent<bl::RectTransform>() : nullptr;
}

}  // namespace

void CarSelectionScript::describe(bl::TypeBuilder<CarSelectionScript>& t) {
  t.field("cam", &CarSelectionScript::cam)
      .field("numOfBuses", &CarSelectionScript::numOfBuses)
      .field("nextButton", &CarSelectionScript::nextButton)
      .field("prevButton", &CarSelectionScript::prevButton)
      .field("playButton", &CarSelectionScript::playButton)
      .field("carLockedUI", &CarSelectionScript::carLockedUI)
      .field("price", &CarSelectionScript::price)
      .field("money", &CarSelectionScript::money)
      .field("bottomMenu", &CarSelectionScript::bottomMenu)
      .field("watchVideoDialog", &CarSelectionScript::watchVideoDialog)
      .field("unlockDialog", &CarSelectionScript::unlockDialog)
      .field("askingToUnlockDialog", &CarSelectionScript::askingToUnlockDialog)
      .field("sfx", &CarSelectionScript::sfx)
      .field("blocker", &CarSelectionScript::blocker)
      .readout("selectedCarNum", [](const CarSelectionScript& c) { return c.selectedCarNum; })
      .message("NextClicked", &CarSelectionScript::NextClicked)
      .message("PrevClicked", &CarSelectionScript::PrevClicked)
      .message("PlayClicked", &CarSelectionScript::PlayClicked)
      .message("UnlockCarClicked", &CarSelectionScript::UnlockCarClicked)
      .message("WatchVideoClicked", &CarSelectionScript::WatchVideoClicked)
      .message("UnlockCar", &CarSelectionScript::UnlockCar)
      .message("ShowUI", &CarSelectionScript::ShowUI)
      .message("ShowAskingToUnlockDialog", &CarSelectionScript::ShowAskingToUnlockDialog);
}

// Keeps every index derived from it inside the price table, whatever the data says. The lower
// bound of 1 means that index 0 is valid and that the clamp to busCount() - 1 in onCreate has
// ordered bounds.
int CarSelectionScript::busCount() const {
  return std::clamp(numOfBuses, 1, static_cast<int>(kPrices.size()));
}

void CarSelectionScript::onCreate() {
  if (numOfBuses < 1 || numOfBuses > static_cast<int>(kPrices.size())) {
    engine().log().error("CarSelectionScript on '" + object().path() + "': 'numOfBuses' is " +
                         std::to_string(numOfBuses) + " but there are prices for 1 to " +
                         std::to_string(kPrices.size()) + " buses; " + std::to_string(busCount()) +
                         " are shown");
  }
  SavedProgress progress(engine());
  // The first bus is owned from the start; this has to be stored before CheckForLock below, or a
  // new player would find it locked.
  progress.setCarUnlocked(1, 1);
  // The saved bus may lie beyond the number shown here, so it is brought into range before it is
  // used as an index.
  selectedCarNum = std::clamp(progress.car(), 0, busCount() - 1);
  moveCamera();
  showMoney(progress.moneyForShop());
  // The hiding slides take 0.2 s and ShowUI comes at 0.5 s, so the two sets of tweens do not pull
  // at the same rects together. Both invoked names are registered as messages in describe.
  HideUI();
  invoke("ShowUI", 0.5f);
  invoke("ShowAskingToUnlockDialog", 1);
  CheckForLock();
}

void CarSelectionScript::moveCamera() {
  auto* tweens = engine().system<bl::TweenSystem>();
  if (!cam) return;
  if (!tweens) {
    // With no tween system the camera jumps to the bus, and the blocker is lifted at once because
    // no completion callback will do it.
    bl::Vec3 p = cam->transform().localPosition();
    cam->transform().setLocalPosition({cameraX(selectedCarNum), p.y, p.z});
    if (blocker) blocker->setActive(false);
    return;
  }
  // A move still under way would compete with the new one for the camera's x, as happens when the
  // buttons are pressed within a second of each other.
  tweens->cancel(cam);
  // The callback captures the blocker's reference and not this component, so it needs nothing else
  // from here when the move ends.
  tweens->moveLocalX(cam, cameraX(selectedCarNum), kCamSeconds)
      .setEase(bl::Ease::ExpoOut)
      .setOnComplete([b = blocker] {
        if (b) b->setActive(false);
      });
}

void CarSelectionScript::showMoney(int coins) {
  if (money) money->setText(bl::formatNumber("n0", coins));
}

// Slides the controls to their hidden positions; ShowUI moves the same rects back on the same
// axes, so a control added to one belongs in the other too.
void CarSelectionScript::HideUI() {
  auto* tweens = engine().system<bl::TweenSystem>();
  if (!tweens) return;
  if (auto* r = rectOf(nextButton.get())) bl::uiTweens::anchoredX(*tweens, *r, 102, 0.2f);
  if (auto* r = rectOf(prevButton.get())) bl::uiTweens::anchoredX(*tweens, *r, -102, 0.2f);
  if (money && money->object().parent()) {
    if (auto* r = rectOf(money->object().parent())) bl::uiTweens::anchoredX(*tweens, *r, -120, 0.2f);
  }
  if (auto* r = rectOf(bottomMenu.get())) bl::uiTweens::anchoredY(*tweens, *r, -85, 0.2f);
}

void CarSelectionScript::ShowUI() {
  auto* tweens = engine().system<bl::TweenSystem>();
  if (!tweens) return;
  if (auto* r = rectOf(nextButton.get()))
    bl::uiTweens::anchoredX(*tweens, *r, -70, 0.35f).setEase(bl::Ease::ExpoOut);
  if (auto* r = rectOf(prevButton.get()))
    bl::uiTweens::anchoredX(*tweens, *r, 70, 0.35f).setEase(bl::Ease::ExpoOut);
  if (money && money->object().parent()) {
    if (auto* r = rectOf(money->object().parent()))
      bl::uiTweens::anchoredX(*tweens, *r, 83, 0.35f).setEase(bl::Ease::SineOut);
  }
  if (auto* r = rectOf(bottomMenu.get()))
    bl::uiTweens::anchoredY(*tweens, *r, 65.6f, 0.35f).setEase(bl::Ease::SineOut);
}

void CarSelectionScript::ShowAskingToUnlockDialog() {
  SavedProgress progress(engine());
  // Offered only on coming from play, with bus 4 (index 3) not yet unlocked and an even number of
  // unlocked levels: 6 passes, 7 does not.
  if (progress.unlockedLevels() % 2 == 0 && progress.carUnlocked(4) != 1 && Constants::isFromGamePlay) {
    if (askingToUnlockDialog) askingToUnlockDialog->setActive(true);
  }
}

void CarSelectionScript::playClick() {
  if (sfx) sfx->PlayButtonSound();
}

void CarSelectionScript::NextClicked() {
  playClick();
  if (blocker) blocker->setActive(true);
  // Next wraps round: with 5 buses, index 4 leads to 0. Prev does not wrap and stays at the first
  // bus.
  selectedCarNum = selectedCarNum >= busCount() - 1 ? 0 : selectedCarNum + 1;
  moveCamera();
  CheckForLock();
}

void CarSelectionScript::PrevClicked() {
  playClick();
  if (selectedCarNum > 0) --selectedCarNum;
  moveCamera();
  CheckForLock();
}

bool CarSelectionScript::shownBusUnlocked() const {
  // The index is shifted by one because unlocks are stored from bus 1.
  return SavedProgress(engine()).carUnlocked(selectedCarNum + 1) != 0;
}

// Brings the lock panel, the play button and the price into line with the selected bus. The price
// text is left as it was for an unlocked bus.
void CarSelectionScript::CheckForLock() {
  const bool unlocked = shownBusUnlocked();
  if (carLockedUI) carLockedUI->setActive(!unlocked);
  // Play stays for an unlocked bus only: a locked one must be bought first.
  if (playButton) playButton->setActive(unlocked);
  if (!unlocked && price)
    price->setText(bl::formatNumber("n0", kPrices[static_cast<size_t>(selectedCarNum)]));
}

void CarSelectionScript::UnlockCarClicked() {
  playClick();
  // This only chooses which dialog to open; no coins move until UnlockCar runs.
  const int cost = kPrices[static_cast<size_t>(selectedCarNum)];
  if (SavedProgress(engine()).moneyForShop() < cost) {
    if (watchVideoDialog) watchVideoDialog->setActive(true);
  } else if (unlockDialog) {
    unlockDialog->setActive(true);
  }
}

void CarSelectionScript::UnlockCar() {
  playClick();
  if (unlockDialog) unlockDialog->setActive(false);
  SavedProgress progress(engine());
  const int n = selectedCarNum + 1;
  // A second tap on yes, or a bus bought meanwhile, must not charge again.
  if (progress.carUnlocked(n) != 0) {
    CheckForLock();
    return;
  }
  const int cost = kPrices[static_cast<size_t>(selectedCarNum)];
  const int coins = progress.moneyForShop();
  // UnlockCar is a message of its own, so the balance is checked again here and does not rest on
  // UnlockCarClicked having done so. Past this point coins - cost cannot be negative.
  if (coins < cost) {
    if (watchVideoDialog) watchVideoDialog->setActive(true);
    return;
  }
  progress.setMoney(coins - cost);
  showMoney(coins - cost);
  progress.setCarUnlocked(n, 1);
  // Gives the same state that CheckForLock would show for an unlocked bus.
  if (carLockedUI) carLockedUI->setActive(false);
  if (playButton) playButton->setActive(true);
}

void CarSelectionScript::WatchVideoClicked() {
  playClick();
  if (watchVideoDialog) watchVideoDialog->setActive(false);
  if (AdsManager* ads = findAdsManager(engine())) {
    // The reward is paid from the callback, not on the click. The component may be gone by then,
    // so the callback holds a Ref and tests it before use.
    ads->ShowRewardedVideoAd(this, [self = bl::Ref<CarSelectionScript>(this)] {
      if (self) self->GiveReward();
    });
  }
}

void CarSelectionScript::GiveReward() {
  SavedProgress progress(engine());
  const int coins = progress.moneyForShop();
  // Comparing with the maximum less the reward avoids computing a sum that overflows; a balance
  // too close to the limit ends exactly at the limit.
  const int richer = coins > std::numeric_limits<int>::max() - kRewardCoins ? std::numeric_limits<int>::max()
                                                                            : coins + kRewardCoins;
  progress.setMoney(richer);
  showMoney(richer);
}

void CarSelectionScript::PlayClicked() {
  playClick();
  // The play button is hidden for a locked bus, but the message can still arrive by other means,
  // so the lock is checked here as well.
  if (!shownBusUnlocked()) {
    engine().log().warning("CarSelectionScript: bus " + std::to_string(selectedCarNum + 1) +
                           " is locked; buy it before playing");
    CheckForLock();
    return;
  }
  // Saved before the scene change is requested, as the index from 0 that onCreate reads back on
  // the next visit.
  SavedProgress(engine()).setCar(selectedCarNum);
  loadThroughLoadingScreen(engine(), scenes::kModeSelection);
}

}  // namespace busline
