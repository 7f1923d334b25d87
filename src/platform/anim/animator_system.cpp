/*
 * Keeps the list of running animators, steps them in the order they joined, and finds setters for
 * Animator::resolve(). The list can change while it is walked, because a step calls setters that
 * other modules supplied. Removal therefore leaves an empty entry, joining appends, and stepping_
 * decides whether empty entries are dropped at once or after the walk.
 */
#include "platform/anim/animator_system.h"

#include <algorithm>

#include "platform/anim/animator.h"

namespace bl {

void AnimatorSystem::addColorAlphaResolver(ColorAlphaResolver resolver) {
  if (resolver) alphaResolvers_.push_back(std::move(resolver));
}

void AnimatorSystem::addTextureOffsetResolver(TextureOffsetResolver resolver) {
  if (resolver) offsetResolvers_.push_back(std::move(resolver));
}

ColorAlphaSetter AnimatorSystem::findColorAlpha(Object& object) const {
  for (const ColorAlphaResolver& r : alphaResolvers_) {
    if (ColorAlphaSetter set = r(object)) return set;
  }
  return {};
}

TextureOffsetSetter AnimatorSystem::findTextureOffset(Object& object) const {
  for (const TextureOffsetResolver& r : offsetResolvers_) {
    if (TextureOffsetSetter set = r(object)) return set;
  }
  return {};
}

void AnimatorSystem::add(Animator& animator) {
  for (const Ref<Animator>& r : running_) {
    // A second entry would step the animator twice a frame.
    if (r.get() == &animator) return;
  }
  running_.emplace_back(animator);
}

void AnimatorSystem::remove(Animator& animator) {
  for (Ref<Animator>& r : running_) {
    // While stepping the list keeps its shape; the hole is closed afterwards.
    if (r.get() == &animator) r = nullptr;
  }
  // Erasing during a step would move later animators down one place, and the index loop in
  // onFrameUpdate() would skip one.
  if (!stepping_) std::erase_if(running_, [](const Ref<Animator>& r) { return !r; });
}

size_t AnimatorSystem::runningCount() const {
  // Entries emptied during a step are still in the list, so its size may be too high.
  return static_cast<size_t>(std::count_if(running_.begin(), running_.end(),
                                           [](const Ref<Animator>& r) { return static_cast<bool>(r); }));
}

void AnimatorSystem::onFrameUpdate(float deltaSeconds) {
  stepping_ = true;
  // By index: hooks may enable animators, which join at the end.
  for (size_t i = 0; i < running_.size(); ++i) {
    if (Animator* a = running_[i].get()) a->update(deltaSeconds);
  }
  stepping_ = false;
  std::erase_if(running_, [](const Ref<Animator>& r) { return !r; });
}

}  // namespace bl
