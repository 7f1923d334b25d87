/*
 * Advances a texture offset by elapsed time and writes it to the renderer's material, which is
 * looked up once on the first frame.
 */
#include "missions/checkpoint_anim_script.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/material.h"

namespace busline {

void CheckpointAnimScript::describe(bl::TypeBuilder<CheckpointAnimScript>& t) {
  t.readout("offset", [](const CheckpointAnimScript& s) {
     return s.offset.x;
   }).readout("speed", [](const CheckpointAnimScript& s) { return s.speed; });
}

void CheckpointAnimScript::onFirstFrame() {
  m_renderer = object().getComponent<bl::MeshRenderer>();
}

// At 0.5 widths a second a 0.04 s frame adds 0.02, so 0.99 passes 1 and wraps to 0.01.
void CheckpointAnimScript::everyFrame() {
  // Kept in 0..1 so that hours of scrolling lose no precision.
  offset.x = std::fmod(offset.x + speed * engine().time().deltaTime(), 1.0f);
  if (!m_renderer) return;
  if (const auto& material = m_renderer->material())
    material->setTextureOffset(bl::Material::kMainTexture, offset);
}

}  // namespace busline
