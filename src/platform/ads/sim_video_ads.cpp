/*
 * Plays the video network on top of AdSimulation, which runs the delayed steps and records each
 * event. Initialising, by call or by the videoInitialized setting, starts a load; a filled load
 * sets ready_, a show uses it up, and the end of that show starts the next load. The posted
 * callbacks hold a plain pointer to this object, so it must still exist when they run.
 */
#include "platform/ads/sim_video_ads.h"

namespace bl::ads {

const char* showResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      return "failed";
    case ShowResult::Skipped:
      return "skipped";
    case ShowResult::Finished:
      return "finished";
  }
  return "?";
}

namespace {

class SimVideoAds : public VideoAds {
 public:
  explicit SimVideoAds(AdSimulation& sim) : sim_(sim) {}

  bool isSupported() const override { return sim_.settings().videoSupported; }
  bool isInitialized() const override {
    // A query can be what starts the network, which is why the state is mutable and these methods
    // are const.
    startIfAlreadyInitialized();
    return initialized_;
  }
  void initialize(const std::string& gameId, bool testMode) override {
    sim_.record(AdFormat::Video, gameId, "initialize", testMode ? "test mode" : "");
    sim_.post(sim_.settings().initDelay, [this] {
      initialized_ = true;
      sim_.record(AdFormat::Video, "", "initialized");
      cacheNext();
    });
  }
  bool isReady() const override {
    startIfAlreadyInitialized();
    return ready_;
  }
  bool isReady(const std::string&) const override { return isReady(); }

  void show(const std::string& placement, std::function<void(ShowResult)> result) override {
    // Captures by value, since it runs after show has returned and the caller's arguments may be
    // gone.
    auto answer = [this, placement, result](ShowResult r) {
      sim_.record(AdFormat::Video, placement, std::string("result ") + showResultName(r));
      if (result) result(r);
    };
    if (!ready_ || sim_.fullScreenShowing() || sim_.settings().videoOutcome == VideoOutcome::Failed) {
      sim_.record(AdFormat::Video, placement, "show failed", ready_ ? "" : "not ready");
      // A ready video is spent even when its show fails, and a replacement is loaded.
      if (ready_) {
        ready_ = false;
        cacheNext();
      }
      // Posted with no delay rather than called here, so the caller's callback does not run inside
      // its own call to show.
      sim_.post(0, [answer] { answer(ShowResult::Failed); });
      return;
    }
    // Cleared before the ad starts, so isReady does not offer the video that is now playing.
    ready_ = false;
    AdSimulation::FullScreen show;
    show.format = AdFormat::Video;
    show.unit = placement;
    show.kind = "Video ad";
    show.countdownLabel = "Video ends in";
    show.closeAtHalf = sim_.settings().videoOutcome == VideoOutcome::Skipped;
    show.closed = [this, answer](bool completed) {
      // The listener hears the result before the next load begins.
      answer(completed ? ShowResult::Finished : ShowResult::Skipped);
      cacheNext();
    };
    sim_.record(AdFormat::Video, placement, "show");
    sim_.startFullScreen(std::move(show));
  }

 private:
  // Started before the game asked (by another part of the app): it caches videos all the same.
  void startIfAlreadyInitialized() const {
    // The first test makes this happen once, however often the queries are called.
    if (initialized_ || !sim_.settings().videoInitialized) return;
    initialized_ = true;
    sim_.record(AdFormat::Video, "", "initialized", "before the game asked");
    cacheNext();
  }
  void cacheNext() const {
    // The fill is decided when the load starts and takes effect after loadDelay. While offline the
    // && stops early, so no entry of the fill list is used: with [false, true], the first online
    // load still gets the false.
    bool fills = sim_.settings().online && sim_.takeFill(AdFormat::Video);
    sim_.record(AdFormat::Video, "", "load");
    sim_.post(sim_.settings().loadDelay, [this, fills] {
      ready_ = fills;
      sim_.record(AdFormat::Video, "", fills ? "ready" : "failed to load",
                  fills                    ? ""
                  : sim_.settings().online ? "no fill"
                                           : "offline");
    });
  }

  AdSimulation& sim_;
  mutable bool initialized_ = false;
  mutable bool ready_ = false;
};

}  // namespace

std::unique_ptr<VideoAds> makeSimulatedVideoAds(AdSimulation& simulation) {
  return std::make_unique<SimVideoAds>(simulation);
}

}  // namespace bl::ads
