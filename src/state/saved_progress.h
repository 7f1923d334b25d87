#pragma once
// The saved progress: integer values under string keys in the engine's
// persistent store. Every key of the game is spelt here and only here; each
// read gives the key's own value for when it is absent.
//
// Cheap to make: construct one where it is needed, SavedProgress(engine()).
// An engine without a store reads every key as absent and drops writes with a
// warning naming the key.
#include <string>

namespace bl {
class Engine;
class KeyValueStore;
class Log;
}  // namespace bl

namespace busline {

class LevelsData;

// One completed level, as the level-complete screen knows it.
struct LevelCompletion {
  int levelNum = 1;         // 1-based
  float timerSeconds = 0;   // s, the level timer's count
  int checkpointStars = 0;  // stars collected at checkpoints this level
};

// What completing it wrote.
struct LevelCompleteOutcome {
  int stars = 0;           // rating of this run, 1 to 3
  int money = 0;           // coins now owned
  int medals = 0;          // checkpoint stars collected over all levels
  int unlockedLevels = 0;  // highest playable level now
};

class SavedProgress {
 public:
  explicit SavedProgress(bl::Engine& engine);

  // "Sfx": 0 = sound effects on, 1 = off.
  int sfx() const;
  void setSfx(int value);
  // "Mfx": 0 = music on, 1 = off.
  int mfx() const;
  void setMfx(int value);
  // "Controls": chosen control layout, 1-based.
  int controls() const;
  void setControls(int value);
  // "Car": selected bus, 0-based.
  int car() const;
  void setCar(int value);
  // The bus chosen for this run only (the command line's --bus): read as "Car" but never saved.
  void chooseCarForRun(int value);
  // "Car Unlocked" + n: 1 = bus n (1-based) is unlocked.
  int carUnlocked(int busNumber) const;
  void setCarUnlocked(int busNumber, int value);
  // "Money": coins owned. The bus shop reads an absent key as 100 start coins,
  // the level end as 0; players' saves rely on both, so both reads stay.
  int moneyForShop() const;
  int moneyForLevelEnd() const;
  void setMoney(int coins);
  // "Unlocked Levels": highest playable level number; it only grows.
  int unlockedLevels() const;
  void raiseUnlockedLevels(int levelNum);
  // "Level" + n + "Stars": best star rating of level n; it only grows.
  int levelStars(int levelNum) const;
  void raiseLevelStars(int levelNum, int stars);
  // "Medals": checkpoint stars collected over all completed levels.
  int medals() const;
  // "DidRate": 1 = the player pressed the rate button.
  int didRate() const;
  void setDidRate(int value);
  // "RateCount": openings of the level selection.
  int rateCount() const;
  void setRateCount(int value);
  // "First show": 1 = the main-menu cut-scene has been seen to its end once.
  int firstShow() const;
  void setFirstShow(int value);
  // "For First Time": read once at boot; nothing writes it.
  int forFirstTime() const;
  // "Img Num": number of the next developer screenshot file.
  int imgNum() const;
  void setImgNum(int value);

  // Stars for a run: 3, 2 once the timer's whole seconds reach the
  // threshold, 1 once they reach twice the threshold.
  static int starsForTime(float timerSeconds, float thresholdSeconds);

  // Writes everything a completed level changes, in this order: money plus the
  // level's coins, the level's best stars (raised only), medals plus the
  // checkpoint stars, "FirstTimeGamePlayAd" = 1, unlocked levels raised to the
  // next level. Sums that would overflow stop at the largest int.
  LevelCompleteOutcome recordLevelComplete(const LevelCompletion& run, const LevelsData& levels);

 private:
  int read(const std::string& key, int absentValue) const;
  void write(const std::string& key, int value);

  bl::KeyValueStore* store_;
  bl::Log& log_;
};

}  // namespace busline
