#pragma once
// Marks a character's object; it carries no data and does nothing. The crash
// detection tells characters apart by their names.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace busline {

class CharacterCollisionDetection : public bl::Component {
 public:
  static void describe(bl::TypeBuilder<CharacterCollisionDetection>&) {}
};

}  // namespace busline
