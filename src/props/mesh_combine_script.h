#pragma once
// Static scenery drawn in one call: on its first frame the meshes of the
// object and its descendants become one mesh on the object, and the
// descendants that carried them are switched off. Each part is placed by its
// pose relative to the object, so the object's own pose applies once.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/render/material.h"

namespace busline {

class MeshCombineScript : public bl::Component {
 public:
  std::shared_ptr<bl::Material> _material;  // for the combined mesh; empty keeps the object's own

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<MeshCombineScript>& t);
};

}  // namespace busline
