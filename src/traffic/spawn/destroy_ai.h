#pragma once
// A removal volume (over the water, beyond the city's edge): an AI car that
// drives into it is destroyed.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace busline {

class DestroyAi : public bl::Component {
 public:
  void onTriggerEnter(bl::Collider& other) override;

  static void describe(bl::TypeBuilder<DestroyAi>&) {}
};

}  // namespace busline
