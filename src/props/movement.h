#pragma once
// The developer camera mover: the movement axes push the object along (per
// frame, not per second), and the key "p" writes Screenshot<n>.png into the
// captures folder, n counting up in the saved progress ("Img Num").
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace busline {

inline constexpr const char* kScreenshotNumberKey = "Img Num";

class Movement : public bl::Component {
 public:
  float speed = 0.1f;  // m per frame at full axis

  void everyFrame() override;

  static void describe(bl::TypeBuilder<Movement>& t);

 private:
  void takeScreenshot();
};

}  // namespace busline
