/*
 * Adds the component classes of the boot, menu, selection and loading screens to the engine's type
 * registry, each paired with a text name. The function keeps no state of its own and only needs an
 * engine whose registry is ready to take entries.
 */
#include "frontend/frontend_types.h"

#include "frontend/bg_animation_script.h"
#include "frontend/bg_change.h"
#include "frontend/button_animation_script.h"
#include "frontend/car_selection_script.h"
#include "frontend/level_intro_card.h"
#include "frontend/level_intro_card_opener.h"
#include "frontend/level_selection_script.h"
#include "frontend/loading_script.h"
#include "frontend/logo_animation_script.h"
#include "frontend/main_loading_scene.h"
#include "frontend/main_menu_script.h"
#include "frontend/memory_info.h"
#include "frontend/mm_settings.h"
#include "frontend/mode_selection_script.h"
#include "frontend/panel_switch.h"
#include "frontend/popup_dialog_script.h"
#include "frontend/rate_script.h"
#include "frontend/scene_button.h"
#include "frontend/turntable.h"
#include "frontend/video_player_script.h"
#include "platform/core/engine.h"

namespace busline {

// Each string repeats its class name letter for letter. The two are separate, so renaming a class
// leaves the registered name as it was until the string is edited too.
void registerFrontendTypes(bl::Engine& engine) {
  engine.types().add<MainLoadingScene>("MainLoadingScene");
  engine.types().add<MemoryInfo>("MemoryInfo");
  engine.types().add<LoadingScript>("LoadingScript");
  engine.types().add<MainMenuScript>("MainMenuScript");
  engine.types().add<MMSettings>("MMSettings");
  engine.types().add<RateScript>("RateScript");
  engine.types().add<PopupDialogScript>("PopupDialogScript");
  engine.types().add<ModeSelectionScript>("ModeSelectionScript");
  engine.types().add<LevelSelectionScript>("LevelSelectionScript");
  engine.types().add<CarSelectionScript>("CarSelectionScript");
  engine.types().add<SceneButton>("SceneButton");
  engine.types().add<Turntable>("Turntable");
  engine.types().add<PanelSwitch>("PanelSwitch");
  engine.types().add<ButtonAnimationScript>("ButtonAnimationScript");
  engine.types().add<LogoAnimationScript>("LogoAnimationScript");
  engine.types().add<BGAnimationScript>("BGAnimationScript");
  // Both concrete intro cards are registered, but not their base LevelIntroCard: its showStars is
  // pure virtual, so no object of it can be created.
  engine.types().add<LevelIntroAnimationScript>("LevelIntroAnimationScript");
  engine.types().add<LevelIntroAnimationSpriteScript>("LevelIntroAnimationSpriteScript");
  engine.types().add<LevelIntroCardOpener>("LevelIntroCardOpener");
  engine.types().add<BgChange>("BgChange");
  engine.types().add<VIdeoPlayerScript>("VIdeoPlayerScript");
}

}  // namespace busline
