/*
 * Puts the ads components into the engine's type registry under their string names, then gives the
 * simulated ad networks, where there are any, the game's own adverts to show.
 */
#include "ads/ads_types.h"

#include "ads/admob_native_ad.h"
#include "ads/admob_script.h"
#include "ads/ads_manager.h"
#include "ads/house_ads_content.h"
#include "ads/native_ad_script.h"
#include "ads/show_toast.h"
#include "ads/test_script.h"
#include "ads/vantor_ads_script.h"
#include "platform/ads/ad_services.h"
#include "platform/core/engine.h"

namespace busline {

void registerAdsTypes(bl::Engine& engine) {
  bl::TypeRegistry& types = engine.types();
  types.add<AdsManager>("AdsManager");
  types.add<ShowToast>("ShowToast");
  types.add<AdMobScript>("AdMobScript");
  types.add<NativeAdScript>("NativeAdScript");
  types.add<AdmobNativeAd>("AdmobNativeAd");
  types.add<VantorAdsScript>("VantorAdsScript");
  types.add<VantorAdsRewardedButton>("VantorAdsRewardedButton");
  types.add<TestScript>("TestScript");
  // The simulated networks advertise the game itself.
  if (bl::ads::AdServices* services = bl::ads::AdServices::find(engine)) {
    // Ad services without a simulation are a normal case: the components are registered all the
    // same, and the house ads are not even built.
    if (bl::ads::AdSimulation* simulation = services->simulation())
      simulation->setHouseAds(buslineHouseAds());
  }
}

}  // namespace busline
