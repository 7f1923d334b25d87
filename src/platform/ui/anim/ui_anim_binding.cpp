/*
 * Registers two resolvers with the animator system, each turning an object into a function that
 * writes one animated value. One sets the alpha of a graphic or a sprite renderer, the other the
 * offset of a raw image's texture rectangle. An object without a fitting component yields an empty
 * setter.
 */
#include "platform/ui/anim/ui_anim_binding.h"

#include "platform/anim/animator_system.h"
#include "platform/core/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/sprite_renderer.h"

namespace bl {

void registerUiAnimBindings(Engine& engine) {
  AnimatorSystem* animators = engine.system<AnimatorSystem>();
  if (!animators) {
    engine.log().error("UI animation bindings need the animator module registered first");
    return;
  }
  animators->addColorAlphaResolver([](Object& object) -> ColorAlphaSetter {
    if (Graphic* graphic = object.getComponent<Graphic>()) {
      // Holds a Ref rather than the raw pointer, so a setter called after its component is gone
      // does nothing.
      return [ref = Ref<Graphic>(graphic)](float alpha) {
        if (ref) ref->color.a = alpha;
      };
    }
    if (SpriteRenderer* sprite = object.getComponent<SpriteRenderer>()) {
      return [ref = Ref<SpriteRenderer>(sprite)](float alpha) {
        if (ref) ref->color.a = alpha;
      };
    }
    return {};
  });
  animators->addTextureOffsetResolver([](Object& object) -> TextureOffsetSetter {
    if (RawImage* raw = object.getComponent<RawImage>()) {
      return [ref = Ref<RawImage>(raw)](Vec2 offset) {
        if (ref) {
          ref->uvRect.x = offset.x;
          ref->uvRect.y = offset.y;
        }
      };
    }
    return {};
  });
}

}  // namespace bl
