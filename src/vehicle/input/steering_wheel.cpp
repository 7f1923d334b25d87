#include "vehicle/input/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/math/mathf.h"
#include "platform/ui/pointer_events.h"

namespace busline {

namespace {

constexpr float kAtRest = 1e-5f;  // degrees; a wheel this close to 0 is centred

}  // namespace

void SteeringWheel::onFirstFrame() {
  inputManager = engine().find("InputManager");
  if (!inputManager) reportOnce("finds no object \"InputManager\" to steer");
  steeringWheel = engine().find("Steer");
  if (!UI_Element) {
    reportOnce("'UI_Element' is not set, so there is no wheel to turn");
    return;
  }
  rectT = &UI_Element->rectTransform();
  bl::Object& element = UI_Element->object();
  auto* events = element.getComponent<bl::PointerEvents>();
  if (!events) events = element.addComponent<bl::PointerEvents>();
  // The listeners die with this wheel, even if its image lives on.
  const bl::Ref<SteeringWheel> self(this);
  const bl::Ref<bl::Object> owner(&object());
  events->down().add(owner, [self](const bl::PointerEventData& e) {
    if (self) self->PressEvent(e.position);
  });
  events->drag().add(owner, [self](const bl::PointerEventData& e) {
    if (self) self->DragEvent(e.position);
  });
  events->up().add(owner, [self](const bl::PointerEventData& e) {
    if (self) self->ReleaseEvent(e.position);
  });
  findPivot();
}

void SteeringWheel::findPivot() {
  // The pivot, not a corner-based guess: the image turns about it, and the
  // turn of the finger has to be measured about the same point. Looked up
  // again at each touch because the screen may have changed size since.
  if (const bl::RectTransform* rect = rectT.get()) {
    const bl::Vec3 p = rect->screenMatrix().transformPoint3x4({0, 0, 0});
    centerPoint = {p.x, p.y};
  }
}

float SteeringWheel::angleAt(bl::Vec2 position) const {
  const bl::Vec2 d = position - centerPoint;
  if (d.x * d.x + d.y * d.y < 1e-30f) return 0;
  return std::atan2(d.x, d.y) * bl::kRad2Deg;
}

void SteeringWheel::PressEvent(bl::Vec2 position) {
  findPivot();
  wheelBeingHeld = true;
  wheelPrevAngle = angleAt(position);
}

void SteeringWheel::DragEvent(bl::Vec2 position) {
  const float a = angleAt(position);
  const bl::Vec2 d = position - centerPoint;
  // Near the pivot the direction of the finger is too unsteady to use.
  if (std::sqrt(d.x * d.x + d.y * d.y) > kDeadRadius) {
    // The short way round, so that a finger passing straight above or below
    // the pivot turns the wheel as much as anywhere else.
    float turn = a - wheelPrevAngle;
    if (turn > 180)
      turn -= 360;
    else if (turn < -180)
      turn += 360;
    wheelAngle += turn;
  }
  const float limit = std::max(maximumSteeringAngle, 0.0f);
  wheelAngle = std::clamp(wheelAngle, -limit, limit);
  wheelPrevAngle = a;
}

void SteeringWheel::ReleaseEvent(bl::Vec2 position) {
  DragEvent(position);
  wheelBeingHeld = false;
}

void SteeringWheel::everyFrame() {
  if (!wheelBeingHeld && std::fabs(wheelAngle) > kAtRest) {
    const float d = wheelReleasedSpeed * engine().time().deltaTime();
    wheelAngle = d > std::fabs(wheelAngle) ? 0.0f : bl::moveTowards(wheelAngle, 0, d);
  }
  if (UI_Element) UI_Element->transform().setLocalEulerAngles({0, 0, -wheelAngle});
  if (bl::Object* hub = inputManager.get()) hub->sendMessage("SetSteerValue", steerFraction());
  if (bl::Object* model = steeringWheel.get()) {
    bl::Vec3 euler = model->transform().localEulerAngles();
    const float limit = std::max(vehicleMaxSteerAngle, 0.0f);
    euler.z = std::clamp(wheelAngle, -limit, limit) * multiplierValue;
    model->transform().setLocalEulerAngles(euler);
  }
}

float SteeringWheel::steerFraction() {
  if (!(maximumSteeringAngle > 0)) {
    reportOnce("'maximumSteeringAngle' must be more than 0 degrees, got " +
               std::to_string(maximumSteeringAngle) + "; it steers straight ahead");
    return 0;
  }
  return wheelAngle / maximumSteeringAngle;
}

void SteeringWheel::reportOnce(const std::string& problem) {
  if (!reported_.insert(problem).second) return;
  engine().log().error("SteeringWheel on '" + object().path() + "': " + problem);
}

void SteeringWheel::describe(bl::TypeBuilder<SteeringWheel>& t) {
  t.field("UI_Element", &SteeringWheel::UI_Element)
      .field("maximumSteeringAngle", &SteeringWheel::maximumSteeringAngle)
      .field("wheelReleasedSpeed", &SteeringWheel::wheelReleasedSpeed)
      .field("vehicleMaxSteerAngle", &SteeringWheel::vehicleMaxSteerAngle)
      .field("multiplierValue", &SteeringWheel::multiplierValue);
}

}  // namespace busline
