/*
 * Plugs the user interface into an engine: component types go into the type registry, the font and
 * sprite kinds into the asset store, and the UiSystem itself is added last. The system's presence
 * doubles as the mark that all this has been done, so a second call on the same engine returns
 * before registering anything twice.
 */
#include "platform/ui/ui_module.h"

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite_library.h"
#include "platform/ui/sprite_mask.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace bl {

void registerUiModule(Engine& engine) {
  if (engine.system<UiSystem>()) return;
  TypeRegistry& types = engine.types();
  types.add<RectTransform>("RectTransform");
  types.add<Canvas>("Canvas");
  types.add<Image>("Image");
  types.add<RawImage>("RawImage");
  types.add<Text>("Text");
  types.add<Button>("Button");
  types.add<Slider>("Slider");
  types.add<PointerEvents>("PointerEvents");
  types.add<Mask>("Mask");
  types.add<SpriteRenderer>("SpriteRenderer");
  types.add<SpriteMask>("SpriteMask");
  const std::string assets = BUSLINE_ASSETS_DIR;
  // The folder is captured by value, so the loader does not depend on this call's local string.
  engine.assets().registerKind<Font>(
      [assets](const std::string& name, std::string& error) { return loadFontByName(assets, name, error); });
  registerSpriteKind(engine);
  engine.addSystem<UiSystem>(engine);
}

}  // namespace bl
