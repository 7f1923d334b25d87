/*
 * Reaches the ads facade by object name: one function only looks and warns, the other builds the
 * object when the look fails.
 */
#include "ads/ads_lookup.h"

#include "ads/ads_manager.h"
#include "platform/core/engine.h"

namespace busline {

namespace {

// Remembers for one engine that the missing manager was reported.
class AdsLookupMemo : public bl::EngineSystem {
 public:
  bool reported = false;
};

}  // namespace

// An object with the right name but no AdsManager component counts as missing too.
AdsManager* findAdsManager(bl::Engine& engine) {
  if (bl::Object* o = engine.find(kAdsManagerName)) {
    if (AdsManager* manager = o->getComponent<AdsManager>()) return manager;
  }
  // Kept in the engine and not in a static, so each engine gives its own warning.
  AdsLookupMemo* memo = engine.system<AdsLookupMemo>();
  if (!memo) memo = &engine.addSystem<AdsLookupMemo>();
  if (!memo->reported) {
    memo->reported = true;
    engine.log().warning("no \"AdsManager\" object in the scene '" + engine.scenes().activeSceneName() +
                         "' (started on its own?): carrying on without ads and analytics");
  }
  return nullptr;
}

AdsManager* ensureAdsManager(bl::Engine& engine) {
  if (bl::Object* o = engine.find(kAdsManagerName)) {
    if (AdsManager* manager = o->getComponent<AdsManager>()) return manager;
  }
  bl::Object* made = engine.instantiate(kAdsManagerTemplate);
  if (!made) return nullptr;
  // Without this name the next lookup would miss the object and make another one.
  made->setName(kAdsManagerName);
  engine.keepAcrossLoads(made);
  return made->getComponent<AdsManager>();
}

}  // namespace busline
