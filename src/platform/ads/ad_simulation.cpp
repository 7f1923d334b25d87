/*
 * Drives simulated ads from the engine's unscaled clock. SDK objects post() their events and start
 * shows; pump() first runs the actions that are due, then advances the running show through
 * countdown, reward and closing. A show ends through endShow(), which reports to its owner, or
 * through abortFullScreen(), which does not.
 */
#include "platform/ads/ad_simulation.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace bl::ads {

namespace {
constexpr double kDueSlack = 1e-6;  // s; frame times add up with rounding
}

AdSimulation::AdSimulation(Engine& engine, SimSettings settings, bool fixedByRun)
    : engine_(engine), settings_(std::move(settings)), fixedByRun_(fixedByRun), overlay_(engine) {}

AdSimulation::~AdSimulation() = default;

void AdSimulation::useTemplateSettings(const SimSettings& settings) {
  if (!fixedByRun_) settings_ = settings;
}

double AdSimulation::now() const {
  return engine_.time().unscaledTime();
}

void AdSimulation::post(double delaySeconds, std::function<void()> action) {
  // A negative delay counts as 0, and the running number keeps actions with equal due times in
  // posting order.
  posted_.push_back({now() + std::max(0.0, delaySeconds), postOrder_++, std::move(action)});
}

void AdSimulation::setHouseAds(std::vector<HouseAd> ads) {
  houseAds_ = ads.empty() ? defaultHouseAds() : std::move(ads);
}

const HouseAd& AdSimulation::houseAd(int n) const {
  // setHouseAds() never leaves the list empty, so the modulo is defined. With 3 ads, n = 5 gives
  // entry 2.
  return houseAds_[static_cast<size_t>(n < 0 ? 0 : n) % houseAds_.size()];
}

bool AdSimulation::takeFill(AdFormat format) {
  const std::vector<bool>& fill = settings_.fill[static_cast<int>(format)];
  int& taken = fillTaken_[static_cast<int>(format)];
  if (fill.empty()) return false;
  // The last entry repeats once the list is used up: {true, false} fills the first load and
  // refuses the second and all later ones.
  bool fills = fill[std::min<size_t>(static_cast<size_t>(taken), fill.size() - 1)];
  ++taken;
  return fills;
}

void AdSimulation::record(AdFormat format, const std::string& unit, const std::string& event,
                          const std::string& detail) {
  record(adFormatName(format), unit, event, detail);
}

void AdSimulation::record(const std::string& source, const std::string& unit, const std::string& event,
                          const std::string& detail) {
  events_.push_back({now(), source, unit, event, detail});
}

bool AdSimulation::startFullScreen(FullScreen show) {
  if (show_) return false;
  show_ = std::make_unique<Showing>();
  show_->show = std::move(show);
  show_->startedAt = now();
  overlay_.showFullScreen(show_->show.kind, show_->show.countdownLabel, houseAd(nextHouseAd()),
                          [this] { closeFullScreen(); });
  overlay_.setCountdown(settings_.showDuration);
  return true;
}

void AdSimulation::closeFullScreen() {
  if (!show_) return;
  endShow(show_->countdownOver);
}

void AdSimulation::abortFullScreen() {
  if (!show_) return;
  record(show_->show.format, show_->show.unit, "cut off");
  show_.reset();
  overlay_.hideFullScreen();
}

void AdSimulation::endShow(bool completed) {
  // show_ is emptied before the callback runs, so a closed handler can start the next show at
  // once.
  std::unique_ptr<Showing> ending = std::move(show_);
  overlay_.hideFullScreen();
  if (ending->show.closed) ending->show.closed(completed);
}

void AdSimulation::pump() {
  double t = now();
  // Only what is due now: actions posted while these run wait for the next frame.
  std::vector<Posted> due;
  // Later actions stay in front and due ones go to the back. The slack lets an action due at 0.3 s
  // run at 0.2999999 s.
  auto split = std::stable_partition(posted_.begin(), posted_.end(),
                                     [t](const Posted& p) { return p.due > t + kDueSlack; });
  std::move(split, posted_.end(), std::back_inserter(due));
  posted_.erase(split, posted_.end());
  std::sort(due.begin(), due.end(), [](const Posted& a, const Posted& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Posted& p : due) p.action();

  if (!show_) return;
  double elapsed = now() - show_->startedAt;
  double duration = settings_.showDuration;
  // Half-way comes before the countdown ends, so countdownDone is not called: with a duration of
  // 10 s the show closes at 5 s.
  if (show_->show.closeAtHalf && elapsed + kDueSlack >= duration / 2) {
    endShow(false);
    return;
  }
  overlay_.setCountdown(duration - elapsed);
  if (!show_->countdownOver && elapsed + kDueSlack >= duration) {
    show_->countdownOver = true;
    if (show_->show.countdownDone) show_->show.countdownDone();
  }
  // countdownDone may have ended the show, hence the second test of show_. With duration 5 and
  // autoClose 2 it closes itself at 7 s.
  if (show_ && show_->countdownOver && elapsed + kDueSlack >= duration + settings_.autoClose) endShow(true);
}

}  // namespace bl::ads
