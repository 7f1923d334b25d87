#pragma once
// On the bus body: driving into a checkpoint (an object whose name contains
// "CheckPoint") removes it and tells its route ("CheckPointReached"), with the
// checkpoint sound while sound effects are on.
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class CarBodyCollisionScript : public bl::Component {
 public:
  bl::Ref<bl::AudioSource> checkpointSound;

  void onTriggerEnter(bl::Collider& other) override;

  static void describe(bl::TypeBuilder<CarBodyCollisionScript>& t);
};

// Gives a bus body (the object with the body's collider) its checkpoint
// sensor and sound; the bus generator calls it.
void addCarBodyCollision(bl::Object& body);

}  // namespace busline
