#pragma once
// The bay mechanism of the parking and fuel spots: the bus's four wheels
// inside, facing the right way when the spot tests the direction, run a filler
// bar up at 0.35 a second; when it is full the spot runs its action.
//
// The spot's own yaw points out of the bay: a bus counts when its yaw differs
// from the spot's by more than 80 degrees (the short way round), and is told to
// turn around otherwise.
#include <string>

#include "missions/spot_wheels.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

namespace bl {
class Collider;
class Object;
class Transform;
}  // namespace bl

namespace busline {

// The heads-up signs a bay shows.
struct BaySigns {
  bl::Ref<bl::Image> filler;     // fill amount 0 to 1
  bl::Ref<bl::Object> fillerBg;  // shown while filling
  bl::Ref<bl::Object> caution;   // a wheel came into a bay that is not enabled yet
  bl::Ref<bl::Object> turnAround;
};

class BayCheck {
 public:
  static constexpr float kFillPerSecond = 0.35f;
  static constexpr float kWrongWayDegrees =
      80;  // at or below this yaw difference the bus faces the wrong way

  // A wheel of the bus came in; `spot` is the bay's trigger volume.
  void wheelEntered(const bl::Collider& wheel, const bl::Transform& spot, bool enabled, bool directionTest,
                    const BaySigns& signs);
  // Anything stays inside: the filler starts once all four wheels are in.
  void somethingStays(bool done, const BaySigns& signs);
  void wheelLeft(const bl::Collider& wheel, bool enabled, const BaySigns& signs);
  // Every frame: true once the filler is full and the action is due.
  bool fill(float frameSeconds, bool done, const BaySigns& signs);

  // The filler back to empty (the signs' bar too).
  void resetFill(const BaySigns& signs);
  float fillAmount() const { return amount_; }
  int wheelCount() const { return wheels_.count(); }
  bool filling() const { return fillSprite_; }
  void stopFilling() { fillSprite_ = false; }
  // All counted wheels forgotten (a sequence moved the bus: they enter again).
  void forgetWheels() { wheels_.clear(); }

  // Whether a bus with yaw `busYaw` faces the way a bay with yaw `spotYaw` wants.
  static bool facesTheRightWay(float spotYaw, float busYaw);

 private:
  SpotWheels wheels_;
  bool fillSprite_ = false;
  float amount_ = 0;  // kept here as well: the bar is shared by every bay and may be missing
};

// A part of a bay's group: a child of the spot's own object, else a sibling ("UI Spot", "Arrow").
bl::Object* spotPart(const bl::Transform& spot, const std::string& name);
void setFill(const BaySigns& signs, float amount);
void showSign(const bl::Ref<bl::Object>& sign, bool on);

}  // namespace busline
