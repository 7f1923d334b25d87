#pragma once
// A light of the AI traffic. While its group holds the turn it is green for
// `slowdowntime` seconds, then amber until the turn ends; otherwise red. The
// AI cars read the colour flags and report themselves as `LastVeh` when they
// leave its volume; the turn is not handed on until that car is clear.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class ESTrafficLghtCtrl : public bl::Component {
 public:
  bl::Ref<bl::Object> RedLight, Greenlight, YellowLight;  // the lamps
  bool simulate = false;                                  // the light's group has the turn
  float slowdowntime = 0;                                 // s of green within a turn
  bl::Ref<bl::Object> LastVeh;  // the last car through; cleared once it is far enough away
  float DistApartLastVeh = 50;  // m
  bool red = false, yellow = false, green = false;
  bool addtoarray = false;  // listed in the group's Lastveh

  float timer() const { return Timer_; }

  void onFirstFrame() override;
  void everyPhysicsStep() override;
  void afterEveryFrame() override;

  static void describe(bl::TypeBuilder<ESTrafficLghtCtrl>& t);

 private:
  void showLamps();

  float Timer_ = 0;  // s since the group's turn began
};

}  // namespace busline
