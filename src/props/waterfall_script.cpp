/*
 * Advances a material's texture offset each frame by speed times the frame time.
 */
#include "props/waterfall_script.h"

#include "platform/core/engine.h"

namespace busline {

void WaterfallScript::describe(bl::TypeBuilder<WaterfallScript>& t) {
  t.field("_material", &WaterfallScript::_material)
      .field("speed", &WaterfallScript::speed)
      .field("yAxis", &WaterfallScript::yAxis)
      .field("xAxis", &WaterfallScript::xAxis);
}

void WaterfallScript::everyFrame() {
  if (!_material) return;
  // The offset lives in the material, so two of these sharing one material scroll it twice as
  // fast.
  const bl::Vec2 offset = _material->textureOffset("_MainTex");
  const float step = speed * engine().time().deltaTime();
  _material->setTextureOffset("_MainTex",
                              yAxis ? bl::Vec2{0, offset.y + step} : bl::Vec2{offset.x + step, 0});
}

}  // namespace busline
