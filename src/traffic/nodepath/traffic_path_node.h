#pragma once
// One node of the node-path traffic: a trigger volume a car drives into. The
// node hands the car its next target; a "Decider Node" draws one of its
// branches first. Nodes may also link themselves: a "Straight Path Node" and a
// "Traffic Node" that touch while the node still has its rigid body.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class TrafficVehicleScript;

class TrafficPathNode : public bl::Component {
 public:
  bl::Ref<bl::Object> m_connectedNode;               // the next node; empty at the end of a path
  std::vector<bl::Ref<bl::Object>> m_possibleNodes;  // the branches of a "Decider Node"

  void SetVehicleOnNextNode(TrafficVehicleScript& car);

  void onTriggerEnter(bl::Collider& other) override;
  void onTriggerStay(bl::Collider& other) override;

  static void describe(bl::TypeBuilder<TrafficPathNode>& t);

 private:
  bool linkTo(bl::Collider& other);
  void drawBranch();

  bool reportedNoBranches_ = false;
};

}  // namespace busline
