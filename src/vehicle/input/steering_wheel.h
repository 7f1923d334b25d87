#pragma once
// The on-screen steering wheel: a finger drags the wheel image round its
// pivot, up to `maximumSteeringAngle` each way, and a released wheel turns
// back to the centre. Every frame it reports the wheel's turn, -1..1, to the
// object "InputManager" with "SetSteerValue", and turns the bus's 3D
// steering wheel (the object "Steer") along.
#include <set>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace busline {

class SteeringWheel : public bl::Component {
 public:
  static constexpr float kDeadRadius = 20;  // px around the pivot where a drag does not turn the wheel

  bl::Ref<bl::Graphic> UI_Element;   // the wheel image that is touched and turned
  float maximumSteeringAngle = 200;  // degrees each way; more than 0
  float wheelReleasedSpeed = 200;    // degrees/s at which a released wheel turns back
  float vehicleMaxSteerAngle = 0;    // degrees, limit for the bus's 3D steering wheel
  float multiplierValue = 2;         // 3D wheel degrees per on-screen wheel degree

  // Pointer positions in screen pixels, y from the bottom.
  void PressEvent(bl::Vec2 position);
  void DragEvent(bl::Vec2 position);
  void ReleaseEvent(bl::Vec2 position);

  float angle() const { return wheelAngle; }  // degrees, positive = clockwise (right)
  bool held() const { return wheelBeingHeld; }
  bl::Vec2 pivot() const { return centerPoint; }

  void onFirstFrame() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<SteeringWheel>& t);

 private:
  // The screen position of the wheel image's pivot, which it turns about.
  void findPivot();
  // Degrees clockwise from straight up (-180..180) of the pivot-to-point direction.
  float angleAt(bl::Vec2 position) const;
  float steerFraction();
  void reportOnce(const std::string& problem);

  bl::Ref<bl::RectTransform> rectT;
  bl::Vec2 centerPoint{0, 0};
  float wheelAngle = 0;      // degrees, positive = clockwise (right)
  float wheelPrevAngle = 0;  // degrees clockwise from up of the finger at the last event
  bool wheelBeingHeld = false;
  bl::Ref<bl::Object> inputManager;
  bl::Ref<bl::Object> steeringWheel;
  std::set<std::string> reported_;
};

}  // namespace busline
