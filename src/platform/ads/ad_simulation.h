#pragma once
// The heart of the simulated ad networks: one clock on unscaled time (the
// pause menu's time scale does not stall an ad), one queue of SDK events run
// on the main thread at the start of a frame in the order they fell due, the
// fill of each load taken from the settings, the one full-screen show at a
// time, and a record of every SDK event for the run report.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/house_ads.h"
#include "platform/ads/sim_settings.h"

namespace bl {
class Engine;
}

namespace bl::ads {

struct AdEventRecord {
  double time = 0;  // s of unscaled time
  std::string format;
  std::string unit;
  std::string event;
  std::string detail;
};

class AdSimulation {
 public:
  struct FullScreen {
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    std::string kind = "Ad";
    std::string countdownLabel = "Ad ends in";
    bool closeAtHalf = false;                    // the player closes it half-way
    std::function<void()> countdownDone;         // the countdown ran out (a reward is earned here)
    std::function<void(bool completed)> closed;  // completed: the countdown had run out
  };

  // `fixedByRun`: the run chose the settings (--sim); the template's values do not replace them.
  AdSimulation(Engine& engine, SimSettings settings, bool fixedByRun);
  ~AdSimulation();
  AdSimulation(const AdSimulation&) = delete;
  AdSimulation& operator=(const AdSimulation&) = delete;

  Engine& engine() const { return engine_; }
  const SimSettings& settings() const { return settings_; }
  bool settingsFixedByRun() const { return fixedByRun_; }
  void useTemplateSettings(const SimSettings& settings);

  double now() const;
  // Runs `action` at the start of the first frame at least `delaySeconds` from now (0: the next frame).
  void post(double delaySeconds, std::function<void()> action);
  // Whether the next load of `format` fills (takes one entry of its list).
  bool takeFill(AdFormat format);
  int nextHouseAd() { return houseAdCounter_++; }
  // What the ads show, cycling through the list; an empty list keeps the plain test ad.
  void setHouseAds(std::vector<HouseAd> ads);
  const HouseAd& houseAd(int n) const;

  void record(AdFormat format, const std::string& unit, const std::string& event,
              const std::string& detail = "");
  // The same for an SDK as a whole ("mobileAds", "videoAds").
  void record(const std::string& source, const std::string& unit, const std::string& event,
              const std::string& detail = "");
  const std::vector<AdEventRecord>& events() const { return events_; }

  // Full-screen shows; false when one is already on screen.
  bool startFullScreen(FullScreen show);
  bool fullScreenShowing() const { return static_cast<bool>(show_); }
  // The player taps the close button.
  void closeFullScreen();
  // The show is cut off (its ad destroyed): no closed event.
  void abortFullScreen();

  AdOverlay& overlay() { return overlay_; }
  int nextBannerId() { return ++bannerIds_; }

  // Runs what is due; the start of every frame.
  void pump();

 private:
  struct Posted {
    double due;
    uint64_t order;
    std::function<void()> action;
  };
  struct Showing {
    FullScreen show;
    double startedAt = 0;
    bool countdownOver = false;
  };
  void endShow(bool completed);

  Engine& engine_;
  SimSettings settings_;
  bool fixedByRun_ = false;
  std::vector<Posted> posted_;
  uint64_t postOrder_ = 0;
  int fillTaken_[kAdFormatCount] = {};
  int houseAdCounter_ = 0;
  std::vector<HouseAd> houseAds_ = defaultHouseAds();
  int bannerIds_ = 0;
  std::vector<AdEventRecord> events_;
  std::unique_ptr<Showing> show_;
  AdOverlay overlay_;
};

}  // namespace bl::ads
