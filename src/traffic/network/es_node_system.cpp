/*
 * Gathers the child nodes into nodelist when asked and, in play, switches off their renderers
 * until there are none left to find.
 */
#include "traffic/network/es_node_system.h"

#include <string>

#include "platform/render/mesh_renderer.h"

namespace busline {

void ESNodeSystem::collectNodes() {
  nodelist.clear();
  for (bl::Transform* child : transform().children()) nodelist.emplace_back(child->object());
  // max holds the count at the last naming. Going from 2 to 3 children names them all afresh,
  // Node0 to Node2, while reordering the same 3 leaves names and lastnodepos as they were.
  if (static_cast<int>(nodelist.size()) != max) {
    for (size_t i = 0; i < nodelist.size(); ++i) nodelist[i]->setName("Node" + std::to_string(i));
    lastnodepos = nodelist.empty() ? bl::Vec3{} : nodelist.back()->transform().position();
    max = static_cast<int>(nodelist.size());
  }
}

void ESNodeSystem::everyFrame() {
  bool anyMarker = false;
  for (const bl::Ref<bl::Object>& node : nodelist) {
    if (!node) continue;
    if (auto* r = node->getComponent<bl::MeshRenderer>()) {
      r->setEnabled(false);
      // Set even if the renderer was already off, so the component keeps running while a listed
      // node has one; an empty nodelist switches it off at once.
      anyMarker = true;
    }
  }
  if (!anyMarker) setEnabled(false);
}

void ESNodeSystem::describe(bl::TypeBuilder<ESNodeSystem>& t) {
  t.field("nodelist", &ESNodeSystem::nodelist)
      .field("lastnodepos", &ESNodeSystem::lastnodepos)
      .field("max", &ESNodeSystem::max)
      .field("GetAlign", &ESNodeSystem::GetAlign)
      .field("done", &ESNodeSystem::done)
      .field("nodeprefab", &ESNodeSystem::nodeprefab)
      .field("LastcreatedNode", &ESNodeSystem::LastcreatedNode)
      .field("Pnode", &ESNodeSystem::Pnode)
      .field("g", &ESNodeSystem::g);
}

}  // namespace busline
