#pragma once
// Scrolls the stripe of a checkpoint gate: the main texture's x offset moves
// `speed` texture widths a second on the renderer's own material copy, so the
// gates do not scroll each other.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"
#include "platform/render/mesh_renderer.h"

namespace busline {

class CheckpointAnimScript : public bl::Component {
 public:
  bl::Vec2 textureOffset() const { return offset; }

  void onFirstFrame() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<CheckpointAnimScript>& t);

 private:
  bl::Vec2 offset{0, 0};
  float speed = 0.5f;  // texture widths per second
  bl::Ref<bl::MeshRenderer> m_renderer;
};

}  // namespace busline
