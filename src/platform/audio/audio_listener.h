#pragma once
// Where the game is heard from: 3D sources are placed relative to this
// object's position and facing. Put one on the main camera; with several
// enabled, the first one enabled is used.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace bl {

class AudioListener : public Component {
 public:
  static void describe(TypeBuilder<AudioListener>&) {}

  void onEnable() override;
  void onDisable() override;

 private:
  bool registered_ = false;
};

}  // namespace bl
