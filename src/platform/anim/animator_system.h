#pragma once
// Steps every running animator once a frame, after the tweens, and knows
// where colour alpha and texture offset of an object go: the UI and render
// modules add a resolver for what they draw.
#include <vector>

#include "platform/anim/anim_property.h"
#include "platform/core/engine_system.h"
#include "platform/core/ref.h"

namespace bl {

class Animator;
class Object;

class AnimatorSystem : public EngineSystem {
 public:
  // Resolvers are asked in the order they were added; the first setter found is used.
  void addColorAlphaResolver(ColorAlphaResolver resolver);
  void addTextureOffsetResolver(TextureOffsetResolver resolver);
  ColorAlphaSetter findColorAlpha(Object& object) const;
  TextureOffsetSetter findTextureOffset(Object& object) const;

  // Animators join while they are enabled on an active object.
  void add(Animator& animator);
  void remove(Animator& animator);
  size_t runningCount() const;

  void onFrameUpdate(float deltaSeconds) override;

 private:
  std::vector<Ref<Animator>> running_;
  std::vector<ColorAlphaResolver> alphaResolvers_;
  std::vector<TextureOffsetResolver> offsetResolvers_;
  bool stepping_ = false;
};

}  // namespace bl
