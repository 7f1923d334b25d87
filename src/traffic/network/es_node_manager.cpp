/*
 * Binds the node's links and editing fields to their names for the type registry, and adds no
 * behaviour of its own.
 */
#include "traffic/network/es_node_manager.h"

namespace busline {

void ESNodeManager::describe(bl::TypeBuilder<ESNodeManager>& t) {
  t.field("NextNode", &ESNodeManager::NextNode)
      .field("ConnectedNode", &ESNodeManager::ConnectedNode)
      .field("mesh", &ESNodeManager::mesh)
      .field("drawline", &ESNodeManager::drawline)
      .field("UseGizmosSelected", &ESNodeManager::UseGizmosSelected)
      .field("scenemanager", &ESNodeManager::scenemanager);
}

}  // namespace busline
