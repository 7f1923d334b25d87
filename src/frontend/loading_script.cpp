/*
 * Resets the time scale, swaps the banner for the native ad when an ads manager exists, then waits
 * and changes scene. Ads are optional: without a manager the wait and the load go on as usual.
 */
#include "frontend/loading_script.h"

#include "ads/ads_lookup.h"
#include "ads/ads_manager.h"
#include "frontend/scene_flow.h"
#include "platform/core/engine.h"
#include "state/constants.h"

namespace busline {

void LoadingScript::describe(bl::TypeBuilder<LoadingScript>&) {}

void LoadingScript::onFirstFrame() {
  engine().time().setTimeScale(1);
  if (engine().find(kAdsManagerName)) {
    adsManager = findAdsManager(engine());
    if (adsManager) {
      adsManager->HideBanner();
      adsManager->ShowNativeAd();
    }
  }
  startSequence(ReplaceScene());
}

bl::Sequence LoadingScript::ReplaceScene() {
  co_await bl::waitSeconds(kShowSeconds);
  // Read after the wait, so a name set while the screen is showing still counts.
  const std::string next = Constants::SceneToLoad;
  if (next.empty()) {
    engine().log().error("LoadingScript on '" + object().path() +
                         "': no scene to load (Constants::SceneToLoad is empty); going to the main menu");
  } else if (engine().scenes().loadScene(next)) {
    co_return;
  } else {
    engine().log().error("LoadingScript on '" + object().path() + "': going to the main menu instead of '" +
                         next + "'");
  }
  // Reached for an empty name or a load that returned false.
  engine().scenes().loadScene(scenes::kMainMenu);
}

}  // namespace busline
