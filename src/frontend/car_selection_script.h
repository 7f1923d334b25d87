#pragma once
// The bus showroom: one camera slides along the row of buses, the arrows
// pick one, a locked bus shows its price and can be bought with coins; a
// player short of coins can watch a rewarded video for 500 more. Play keeps
// the shown bus and goes on to the mode selection.
#include <array>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"
#include "platform/ui/text.h"
#include "state/sfx.h"

namespace busline {

class CarSelectionScript : public bl::Component {
 public:
  static constexpr int kRewardCoins = 500;
  static constexpr float kFirstBusX = 38;   // camera's local x in front of bus 1
  static constexpr float kBusSpacing = 21;  // local x between two buses
  static constexpr std::array<int, 6> kPrices = {0, 1000, 1800, 2500, 4000, 7500};  // coins, bus 1 to 6

  bl::Ref<bl::Object> cam;
  int numOfBuses = 6;
  bl::Ref<bl::Object> nextButton, prevButton;
  bl::Ref<bl::Object> playButton;
  bl::Ref<bl::Object> carLockedUI;
  bl::Ref<bl::Text> price;
  bl::Ref<bl::Text> money;
  bl::Ref<bl::Object> bottomMenu;
  bl::Ref<bl::Object> watchVideoDialog;
  bl::Ref<bl::Object> unlockDialog;
  bl::Ref<bl::Object> askingToUnlockDialog;
  bl::Ref<Sfx> sfx;
  bl::Ref<bl::Object> blocker;

  void NextClicked();
  void PrevClicked();
  void PlayClicked();
  void UnlockCarClicked();
  void WatchVideoClicked();
  void UnlockCar();
  void ShowUI();
  void ShowAskingToUnlockDialog();

  int selected() const { return selectedCarNum; }
  static float cameraX(int bus) { return kFirstBusX - kBusSpacing * static_cast<float>(bus); }

  void onCreate() override;

  static void describe(bl::TypeBuilder<CarSelectionScript>& t);

 private:
  void HideUI();
  void CheckForLock();
  void GiveReward();
  void moveCamera();
  void showMoney(int coins);
  void playClick();
  int busCount() const;
  bool shownBusUnlocked() const;

  int selectedCarNum = 0;
};

}  // namespace busline
