#pragma once
// Finding the one persistent "AdsManager" object and its facade.
namespace bl {
class Engine;
}

namespace busline {

class AdsManager;

inline constexpr const char* kAdsManagerName = "AdsManager";
inline constexpr const char* kAdsManagerTemplate = "Prefabs/AdsManager";

// The facade, or nullptr: a scene started on its own has none. The first miss is logged once; callers
// carry on without ads.
AdsManager* findAdsManager(bl::Engine& engine);
// The facade, made from the template (named, kept across scene loads) when there is none yet.
AdsManager* ensureAdsManager(bl::Engine& engine);

}  // namespace busline
