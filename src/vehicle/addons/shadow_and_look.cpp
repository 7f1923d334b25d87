/*
 * Rewrites an object's rotation every frame, either to a fixed pitch or towards a target.
 */
#include "vehicle/addons/shadow_and_look.h"

#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace busline {

void ShadowScript::everyFrame() {
  const bl::Vec3 euler = transform().eulerAngles();
  // Forces only x; y and z are written back as read, so the heading still follows the parent.
  transform().setEulerAngles({90, euler.y, euler.z});
}

void ShadowScript::describe(bl::TypeBuilder<ShadowScript>&) {}

void LookAtTargetScript::everyFrame() {
  // Without a target the rotation is left alone.
  if (target) transform().lookAt(target->transform().position());
}

void LookAtTargetScript::describe(bl::TypeBuilder<LookAtTargetScript>& t) {
  t.field("target", &LookAtTargetScript::target);
}

}  // namespace busline
