#pragma once
namespace bl {
class Engine;
}

namespace busline {

// The ads and analytics components.
void registerAdsTypes(bl::Engine& engine);

}  // namespace busline
