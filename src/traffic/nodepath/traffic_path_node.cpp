/*
 * Passes cars from node to node through trigger contacts. A contact is first tried as a link
 * between two nodes, and otherwise handled as a car, which gets a new target only if this node is
 * its present one. A fork overwrites m_connectedNode with a drawn branch just before the
 * hand-over, so the link and the car's target agree.
 */
#include "traffic/nodepath/traffic_path_node.h"

#include "content/city/city_names.h"
#include "platform/core/engine.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "traffic/nodepath/traffic_vehicle_script.h"
#include "traffic/traffic_names.h"

namespace busline {

namespace {

constexpr float kBodyTiltSeconds = 1.0f;

bool linksAcross(const bl::Object& a, const bl::Object& b) {
  // Tested both ways round, since either node of the pair may be the one receiving the contact.
  return (a.compareTag(kStraightPathNodeTag) && b.compareTag(kTrafficNodeTag)) ||
         (a.compareTag(kTrafficNodeTag) && b.compareTag(kStraightPathNodeTag));
}

}  // namespace

bool TrafficPathNode::linkTo(bl::Collider& other) {
  if (!linksAcross(object(), other.object()) || m_connectedNode) return false;
  // Dropping the body ends the node-to-node contacts, so each node links once.
  if (auto* body = object().getComponent<bl::RigidBody>()) {
    engine().destroy(body);
    m_connectedNode = &other.object();
  }
  return true;
}

void TrafficPathNode::onTriggerEnter(bl::Collider& other) {
  if (linkTo(other)) return;
  if (!other.object().compareTag(kNodePathCarTag)) return;
  auto* car = other.object().getComponentInParent<TrafficVehicleScript>();
  if (!car) return;
  if (m_connectedNode) {
    // The body leans with the slope ahead.
    const float pitch = bl::deltaAngle(0, m_connectedNode->transform().eulerAngles().x);
    // deltaAngle folds the angle into a signed one: a pitch of 350 reads as -10, so the body leans
    // to 10 rather than -350.
    car->tiltBody(-pitch, kBodyTiltSeconds);
  }
  // Once the target moves on to another node, further contacts with this one no longer match,
  // which keeps a fork from drawing again for the same car.
  if (car->m_pathNode.get() == this) SetVehicleOnNextNode(*car);
}

// Catches a car that was given this node as its target while already inside the volume, for which
// no new enter event comes.
void TrafficPathNode::onTriggerStay(bl::Collider& other) {
  if (!other.object().compareTag(kNodePathCarTag)) return;
  auto* car = other.object().getComponentInParent<TrafficVehicleScript>();
  if (car && car->m_pathNode.get() == this) SetVehicleOnNextNode(*car);
}

void TrafficPathNode::drawBranch() {
  if (m_possibleNodes.empty()) {
    // A fork without branches keeps the link it has rather than indexing nothing.
    if (!reportedNoBranches_) {
      engine().log().warning("TrafficPathNode on '" + object().path() +
                             "': a Decider Node without possible nodes; keeping its connected node");
      reportedNoBranches_ = true;
    }
    return;
  }
  // The upper bound is exclusive: 3 branches draw 0, 1 or 2.
  const int pick = engine().random().range(0, static_cast<int>(m_possibleNodes.size()));
  m_connectedNode = m_possibleNodes[pick];
}

void TrafficPathNode::SetVehicleOnNextNode(TrafficVehicleScript& car) {
  if (object().name() == kDeciderNodeName) drawBranch();
  // Without a next node the target becomes null, and the car stops there for good.
  car.m_pathNode = m_connectedNode ? m_connectedNode->getComponent<TrafficPathNode>() : nullptr;
}

void TrafficPathNode::describe(bl::TypeBuilder<TrafficPathNode>& t) {
  t.field("m_connectedNode", &TrafficPathNode::m_connectedNode)
      .field("m_possibleNodes", &TrafficPathNode::m_possibleNodes);
}

}  // namespace busline
