#pragma once
// The rate-the-game dialog of the menus and the level end: slides in when
// switched on; rate saves "DidRate" and opens the store page, not now slides
// it out (it is offered again later), quit ends the app.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "state/sfx.h"

namespace busline {

class RateScript : public bl::Component {
 public:
  static constexpr float kHiddenY = -620;  // canvas units, local y of the box when out of sight

  bl::Ref<bl::Object> dialog;  // the box that slides
  bl::Ref<Sfx> sfx;            // empty: the scene's first Sfx

  void RateClicked();
  void NotNowClicked();
  void QuitClicked();
  void HideDialog();

  void onEnable() override;
  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<RateScript>& t);

 private:
  void playClick();
};

// The same slide-in for a dialog box switched on: to local (0, 0, 0), 0.55 s after 0.2 s.
void slideDialogIn(bl::Engine& engine, const bl::Ref<bl::Object>& dialog);

}  // namespace busline
