#pragma once
// The level's destination bay. Parking the bus in it with all four wheels
// (facing the right way when the direction is tested) until the filler is
// full completes the level: the bus is put onto the bay and frozen, the
// heads-up display goes, and 0.6 s later the level-complete camera flies in.
//
// The heads-up signs are shared by every bay and found by name, switched on or
// off: "ParkingFiller" (under its background), "CautionTextImage" and
// "TurnAroundTextImage".
#include <string>

#include "missions/parking/bay_check.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"

namespace busline {

class ParkingSpotColliderScript : public bl::Component {
 public:
  bl::Ref<bl::Object> repositionPoint;  // the exact pose the bus is put into
  bool isDirectionEnabled = false;
  bool enableCheckPoints = false;  // wait for "EnableParkingSpot" at the end of the route
  // Objects switched off at completion when they exist.
  std::string gamePlayName = "GamePlay";
  std::string progressbarName = "Progressbar";
  std::string levelCompleteCameraName = "LevelCompleteCamera";

  void EnableParkingSpot();

  bool isEnabled() const { return isEnabled_; }
  const BayCheck& bay() const { return bay_; }

  void onCreate() override;
  void onEnable() override;
  void onFirstFrame() override;
  void everyFrame() override;
  void onTriggerEnter(bl::Collider& other) override;
  void onTriggerStay(bl::Collider& other) override;
  void onTriggerExit(bl::Collider& other) override;

  static void describe(bl::TypeBuilder<ParkingSpotColliderScript>& t);

 private:
  void findSigns();
  void completeLevel();
  bl::Sequence levelCompleteCameraSequence();
  void openLevelCompleteWithoutCamera();
  void switchOffNamed(const std::string& name);

  BaySigns signs_;
  bl::Ref<bl::Object> levelCompletCam;
  bool isEnabled_ = false;
  BayCheck bay_;
};

}  // namespace busline
