#pragma once
// Removes an AI car that has lain flipped (on its roof, its side, or rolled
// far over) for more than 5 s in all, once it is more than 100 m from the bus.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class ESCheckFlip : public bl::Component {
 public:
  float mytime = 0;  // s spent flipped, never reset
  bl::Ref<bl::Object> player;

  static bool isFlipped(const bl::Transform& car);

  void onFirstFrame() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<ESCheckFlip>& t);
};

}  // namespace busline
