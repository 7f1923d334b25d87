#pragma once
// A pick-up bay at a bus stop. With all four of the bus's wheels inside
// (facing the bay's way when the direction is tested) the filler runs up;
// once full the bus is taken over: put exactly onto the bay, the spot camera
// on, the door open, the passengers in, the door shut, the next objective
// announced and the level's next spot switched on.
//
// The spot group (this object's parent) holds this trigger volume beside
// "UI Spot" (the marker sprites), "Arrow" and the reposition point; the pick-up
// group above it holds the waiting passengers and is switched off at the end.
#include <memory>
#include <string>

#include "missions/spot_wheels.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/ui/image.h"

namespace busline {

class ObjectiveDialogScript;
class PassengersWalkInScript;

class PickSpotColliderScript : public bl::Component {
 public:
  static constexpr float kFillPerSecond = 0.35f;  // of the bar: about 2.9 s from empty to full
  static constexpr float kWrongWayDegrees = 80;   // yaw differences up to this turn the bus back
  static constexpr float kProMarkerScale = 225.5421f;

  bl::Ref<bl::Object> gameplayUI;
  bl::Ref<bl::Image> parkingFiller;
  bl::Ref<bl::Object> parkingFillerBg;
  bl::Ref<bl::Object> caution;
  bl::Ref<bl::Object> turnAround;
  bl::Ref<bl::Object> spotCam;
  bl::Ref<bl::Object> busDoor;             // empty: the "Door" of the bus tagged "Car"
  std::shared_ptr<bl::Material> busGlass;  // made black while the pick-up runs
  bl::Ref<ObjectiveDialogScript> objDialog;
  std::string objText;
  bl::Ref<PassengersWalkInScript> passengersWalkInScript;
  bl::Ref<bl::Object> repositionPoint;
  bool isDirectionEnabled = false;
  bool enableCheckPoints = false;
  bl::Ref<bl::Object> nextPickSpot;
  bl::Ref<bl::Object> sheet;

  void EnableParkingSpot() { isEnabled = true; }

  int wheelCount() const { return wheels_.count(); }
  bool filling() const { return fillSprite; }
  bool enabledForBus() const { return isEnabled; }
  bool onSpot() const { return isOnSpot; }
  float fillAmount() const { return fill_; }

  void onCreate() override;
  void onFirstFrame() override;
  void everyFrame() override;
  void onDisable() override;
  void onDestroy() override;
  void onTriggerEnter(bl::Collider& other) override;
  void onTriggerStay(bl::Collider& other) override;
  void onTriggerExit(bl::Collider& other) override;

  static void describe(bl::TypeBuilder<PickSpotColliderScript>& t);

 private:
  void applyMarkerLook();
  void startPickUp();
  bl::Sequence pickUpSequence();
  bl::Object* door();
  void darkenGlass();
  void restoreGlass();
  void show(const bl::Ref<bl::Object>& o, bool on);
  void setFill(float amount);

  SpotWheels wheels_;
  float fill_ = 0;  // 0..1
  bool fillSprite = false;
  bool isEnabled = false;
  bool isOnSpot = false;
  bl::Color prevGlassColor{};
  bool glassDarkened_ = false;
};

}  // namespace busline
