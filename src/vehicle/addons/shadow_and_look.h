#pragma once
// Two small orientation helpers: ShadowScript keeps a blob shadow facing
// straight down whatever its parent does; LookAtTargetScript keeps an object
// looking at its target.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class ShadowScript : public bl::Component {
 public:
  void everyFrame() override;
  static void describe(bl::TypeBuilder<ShadowScript>& t);
};

class LookAtTargetScript : public bl::Component {
 public:
  bl::Ref<bl::Object> target;

  void everyFrame() override;
  static void describe(bl::TypeBuilder<LookAtTargetScript>& t);
};

}  // namespace busline
