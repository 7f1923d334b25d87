#pragma once
// A spawn point of the AI traffic: free for a car unless the bus is near or
// something stands in its trigger volume.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class ESGateWaySpawnSetup : public bl::Component {
 public:
  bool CanSpawn = true;
  float m_DistApartFromPlayer = 50;  // m; the manager overwrites it
  bl::Ref<bl::Object> playertransform;
  bl::Ref<bl::Object> obj;  // the last collider that entered
  bool greater = false;     // the bus has been within m_DistApartFromPlayer
  bl::Ref<bl::Object> TargetNode;

  void onCreate() override;
  void everyPhysicsStep() override;
  void onTriggerEnter(bl::Collider& other) override;
  void onTriggerStay(bl::Collider& other) override;
  void onTriggerExit(bl::Collider& other) override;

  static void describe(bl::TypeBuilder<ESGateWaySpawnSetup>& t);
};

}  // namespace busline
