/*
 * Keeps named progress values as integers in the store and works out what a completed level
 * changes. Getters and setters go through read and write, which deal with a missing store in one
 * place; chooseCarForRun calls the store directly. The raise functions compare before writing, so
 * they cannot lower a value. recordLevelComplete combines these with the LevelsData tables and
 * returns the figures to show.
 */
#include "state/saved_progress.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/store_system.h"
#include "state/levels_data.h"

namespace busline {

namespace {

// The exact spelling, spaces and capitals included, is how existing saves are found; a changed key
// would read as absent.
constexpr const char* kSfx = "Sfx";
constexpr const char* kMfx = "Mfx";
constexpr const char* kControls = "Controls";
constexpr const char* kCar = "Car";
constexpr const char* kCarUnlockedPrefix = "Car Unlocked";
constexpr const char* kMoney = "Money";
constexpr const char* kUnlockedLevels = "Unlocked Levels";
constexpr const char* kLevelStarsPrefix = "Level";
constexpr const char* kLevelStarsSuffix = "Stars";
constexpr const char* kMedals = "Medals";
constexpr const char* kDidRate = "DidRate";
constexpr const char* kRateCount = "RateCount";
constexpr const char* kFirstTimeGamePlayAd = "FirstTimeGamePlayAd";
constexpr const char* kFirstShow = "First show";
constexpr const char* kForFirstTime = "For First Time";
constexpr const char* kImgNum = "Img Num";

constexpr int kShopStartMoney = 100;  // coins a first launch shows in the bus shop

// Bus 2 gives "Car Unlocked2", with no space before the number.
std::string carUnlockedKey(int busNumber) {
  return kCarUnlockedPrefix + std::to_string(busNumber);
}
// Level 3 gives "Level3Stars".
std::string levelStarsKey(int levelNum) {
  return kLevelStarsPrefix + std::to_string(levelNum) + kLevelStarsSuffix;
}

// A stored total may come from an edited or damaged file; never let it wrap.
int saturatingAdd(int a, int b) {
  // Widened to 64 bits before adding, because int overflow is undefined. INT_MAX plus 500 is then
  // clamped back to INT_MAX.
  int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

}  // namespace

SavedProgress::SavedProgress(bl::Engine& engine) : store_(bl::savedProgress(engine)), log_(engine.log()) {}

int SavedProgress::sfx() const {
  return read(kSfx, 0);
}
void SavedProgress::setSfx(int value) {
  write(kSfx, value);
}
int SavedProgress::mfx() const {
  return read(kMfx, 0);
}
void SavedProgress::setMfx(int value) {
  write(kMfx, value);
}
int SavedProgress::controls() const {
  return read(kControls, 1);
}
void SavedProgress::setControls(int value) {
  write(kControls, value);
}
int SavedProgress::car() const {
  return read(kCar, 0);
}
void SavedProgress::setCar(int value) {
  write(kCar, value);
}
void SavedProgress::chooseCarForRun(int value) {
  // Without a store the choice is dropped silently, unlike the setters, which warn through write.
  if (store_) store_->overrideForRun(kCar, value);
}
int SavedProgress::carUnlocked(int busNumber) const {
  return read(carUnlockedKey(busNumber), 0);
}
void SavedProgress::setCarUnlocked(int busNumber, int value) {
  write(carUnlockedKey(busNumber), value);
}
int SavedProgress::moneyForShop() const {
  return read(kMoney, kShopStartMoney);
}
// Because an absent key counts as 0 here, a first completion of level 1 with no money saved stores
// 500 coins, not 600.
int SavedProgress::moneyForLevelEnd() const {
  return read(kMoney, 0);
}
void SavedProgress::setMoney(int coins) {
  write(kMoney, coins);
}
int SavedProgress::unlockedLevels() const {
  return read(kUnlockedLevels, 1);
}
int SavedProgress::levelStars(int levelNum) const {
  return read(levelStarsKey(levelNum), 0);
}
int SavedProgress::medals() const {
  return read(kMedals, 0);
}
int SavedProgress::didRate() const {
  return read(kDidRate, 0);
}
void SavedProgress::setDidRate(int value) {
  write(kDidRate, value);
}
int SavedProgress::rateCount() const {
  return read(kRateCount, 0);
}
void SavedProgress::setRateCount(int value) {
  write(kRateCount, value);
}
int SavedProgress::firstShow() const {
  return read(kFirstShow, 0);
}
void SavedProgress::setFirstShow(int value) {
  write(kFirstShow, value);
}
int SavedProgress::forFirstTime() const {
  return read(kForFirstTime, 0);
}
int SavedProgress::imgNum() const {
  return read(kImgNum, 1);
}
void SavedProgress::setImgNum(int value) {
  write(kImgNum, value);
}

void SavedProgress::raiseUnlockedLevels(int levelNum) {
  // An absent key reads as 1, so raising to level 1 writes nothing.
  if (unlockedLevels() < levelNum) write(kUnlockedLevels, levelNum);
}

void SavedProgress::raiseLevelStars(int levelNum, int stars) {
  // An equal or lower rating leaves the stored best alone, so a poor replay costs the player
  // nothing.
  if (levelStars(levelNum) < stars) write(levelStarsKey(levelNum), stars);
}

int SavedProgress::starsForTime(float timerSeconds, float thresholdSeconds) {
  // Compared as floats: a huge count must not overflow an int conversion.
  float wholeSeconds = std::trunc(timerSeconds);
  // Twice the threshold is tested first, since such a time also passes the next test. With a
  // threshold of 2500, 2499.9 s truncates to 2499 and gives 3 stars, 2500 gives 2 and 5000 gives
  // 1.
  if (wholeSeconds >= 2 * thresholdSeconds) return 1;
  if (wholeSeconds >= thresholdSeconds) return 2;
  return 3;
}

LevelCompleteOutcome SavedProgress::recordLevelComplete(const LevelCompletion& run,
                                                        const LevelsData& levels) {
  LevelCompleteOutcome out;
  // The coin and time tables are 0-based, while the star and unlock keys use the level number
  // itself. Level 3 with 400 coins saved and 2600 s on the timer reads entry 2: money becomes
  // 1300, and 2600 lies between 2480 and 4960, so 2 stars.
  int index = run.levelNum - 1;
  out.money = saturatingAdd(moneyForLevelEnd(), levels.GetLevelCoins(index));
  setMoney(out.money);
  out.stars = starsForTime(run.timerSeconds, levels.GetLevelBestTime(index));
  // out.stars keeps this run's rating even when the stored best is higher.
  raiseLevelStars(run.levelNum, out.stars);
  // Added on each completion, so replaying a level adds its checkpoint stars again.
  out.medals = saturatingAdd(medals(), run.checkpointStars);
  write(kMedals, out.medals);
  write(kFirstTimeGamePlayAd, 1);
  raiseUnlockedLevels(saturatingAdd(run.levelNum, 1));
  // Read back instead of computed, since the stored value may already be higher: finishing level 3
  // with 8 unlocked reports 8. Without a store it reports the default of 1.
  out.unlockedLevels = unlockedLevels();
  return out;
}

int SavedProgress::read(const std::string& key, int absentValue) const {
  return store_ ? store_->getInt(key, absentValue) : absentValue;
}

void SavedProgress::write(const std::string& key, int value) {
  if (!store_) {
    log_.warning("saved progress: the engine has no store; \"" + key + "\" = " + std::to_string(value) +
                 " is not kept");
    return;
  }
  store_->setInt(key, value);
}

}  // namespace busline
