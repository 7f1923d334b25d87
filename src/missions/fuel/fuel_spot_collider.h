#pragma once
// The fuel bay: the bus standing in it with four wheels until the filler is
// full is taken over, put at the pump, refuelled for 3 s, and then either the
// next objective is announced (the dialog's OK gives the bus back) or the bus
// is handed straight back. Leaving the bay with every wheel lets it refuel
// again.
//
// The windows are blackened during the refuelling and given their colour back
// when it ends, and also when the bay is switched off or destroyed halfway.
#include <memory>
#include <string>

#include "missions/objective_dialog_script.h"
#include "missions/parking/bay_check.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/ui/image.h"

namespace busline {

class FuelScript;

class FuelSpotCollider : public bl::Component {
 public:
  bl::Ref<bl::Object> controlsUI;
  bl::Ref<bl::Object> gamePlayUI;
  bl::Ref<FuelScript> fuelScript;
  bl::Ref<bl::Image> parkingFiller;
  bl::Ref<bl::Object> parkingFillerBg;
  bl::Ref<bl::Object> caution;
  bl::Ref<bl::Object> turnAround;
  bl::Ref<bl::Object> spotCam;
  std::shared_ptr<bl::Material> busGlass;
  bl::Ref<ObjectiveDialogScript> objDialog;  // empty: the bus is handed straight back
  std::string objText;
  bl::Ref<bl::Object> repositionPoint;
  bool isDirectionEnabled = false;
  bool enableCheckPoints = false;
  bl::Ref<bl::Object> nextPickSpot;
  bl::Ref<bl::Object> sheet;
  float fuel = 0;  // s of a full tank after this refill; 0: the level's time threshold
  std::string inputManagerName = "InputManager";

  void EnableParkingSpot();

  bool isEnabled() const { return isEnabled_; }
  bool isOnSpot() const { return isOnSpot_; }
  const BayCheck& bay() const { return bay_; }

  void onFirstFrame() override;
  void everyFrame() override;
  void onDisable() override;
  void onDestroy() override;
  void onTriggerEnter(bl::Collider& other) override;
  void onTriggerStay(bl::Collider& other) override;
  void onTriggerExit(bl::Collider& other) override;

  static void describe(bl::TypeBuilder<FuelSpotCollider>& t);

 private:
  BaySigns signs() const { return {parkingFiller, parkingFillerBg, caution, turnAround}; }
  void startRefuelling();
  bl::Sequence refuellingSequence();
  void blackenGlass();
  void restoreGlass();
  void giveBusBack();

  BayCheck bay_;
  bool isEnabled_ = false;
  bool isOnSpot_ = false;
  bool glassBlackened_ = false;
  bl::Color prevGlassColor;
};

}  // namespace busline
