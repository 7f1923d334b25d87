#pragma once
// The second video-ads SDK simulated on this machine: initialisation, one
// video cached at a time (loaded after initialising and after every show),
// shows that finish, are skipped or fail as the settings say.
#include <memory>

#include "platform/ads/ad_simulation.h"
#include "platform/ads/video_ads.h"

namespace bl::ads {

std::unique_ptr<VideoAds> makeSimulatedVideoAds(AdSimulation& simulation);

}  // namespace bl::ads
