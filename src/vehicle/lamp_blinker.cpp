#include "vehicle/lamp_blinker.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"

namespace busline {

void LampBlinker::onEnable() {
  elapsed_ = 0;
  setLit(true);
}

void LampBlinker::everyFrame() {
  elapsed_ += engine().time().deltaTime();
  // A non-positive interval would flip every frame: keep the lamp lit instead.
  if (interval <= 0 || elapsed_ < interval) return;
  elapsed_ = 0;
  setLit(!lit_);
}

void LampBlinker::setLit(bool lit) {
  lit_ = lit;
  for (bl::MeshRenderer* r : object().getComponentsInChildren<bl::MeshRenderer>(true)) r->setEnabled(lit);
}

void LampBlinker::describe(bl::TypeBuilder<LampBlinker>& t) {
  t.field("interval", &LampBlinker::interval);
}

}  // namespace busline
