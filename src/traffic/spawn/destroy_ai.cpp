#include "traffic/spawn/destroy_ai.h"

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "traffic/ai/es_vehicle_ai.h"
#include "traffic/traffic_names.h"

namespace busline {

void DestroyAi::onTriggerEnter(bl::Collider& other) {
  if (!other.object().compareTag(kAiCarTag)) return;
  // The tagged colliders sit on the car's parts (wheels, sensor): the whole car goes.
  auto* driver = other.object().getComponentInParent<ESVehicleAI>();
  bl::Object& car = driver ? driver->object() : other.object();
  if (!car.isDestroying()) engine().destroy(&car);
}

}  // namespace busline
