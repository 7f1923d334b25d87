#include "vehicle/hud/speedometer.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

void Speedometer::everyFrame() {
  if (!car_) findBus();
  const int kmh = car_ ? static_cast<int>(std::lround(car_->Speed)) : 0;
  if (kmh == shown_) return;
  if (bl::Text* text = valueText.get()) {
    text->setText(std::to_string(kmh));
  } else if (!reported_) {
    reported_ = true;
    engine().log().error("Speedometer on '" + object().path() +
                         "': 'valueText' is not set, so no speed is shown");
  }
  shown_ = kmh;
}

void Speedometer::findBus() {
  // The bus is switched on by the input hub when the level starts, which may
  // come after this readout: look again now and then rather than every frame.
  const float now = engine().time().unscaledTime();
  if (now < nextLookup_) return;
  nextLookup_ = now + kLookupSeconds;
  if (bl::Object* bus = engine().findWithTag("Car")) car_ = bus->getComponent<CarControl>();
}

void Speedometer::describe(bl::TypeBuilder<Speedometer>& t) {
  t.field("valueText", &Speedometer::valueText);
}

}  // namespace busline
