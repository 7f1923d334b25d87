#pragma once
// Shows a level's intro card while the loading screen leads into a level: the
// card is told the level first, then switched on. On the way to any other
// scene the card stays hidden.
#include "frontend/level_intro_card.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class LevelIntroCardOpener : public bl::Component {
 public:
  bl::Ref<LevelIntroCard> card;

  void onCreate() override;

  static void describe(bl::TypeBuilder<LevelIntroCardOpener>& t) {
    t.field("card", &LevelIntroCardOpener::card);
  }
};

}  // namespace busline
