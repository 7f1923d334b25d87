/*
 * Checks the saved-game accessors and the level-completion rules against the raw contents of the
 * store. The table tests empty the store for each case and compare the whole key map after a
 * write, so a stray or missing key fails just like a wrong value. The star rule is tested on its
 * own first, then as part of a recorded completion. The last test uses an engine without a store,
 * where reads give the absent values and writes are dropped with a warning.
 */
#include "state/saved_progress.h"

#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "state/levels_data.h"
#include "state_test_support.h"

namespace busline {
namespace {

using SavedProgressTest = test::StateTest;

// The key strings and their absent values are what players' save files hold:
// every accessor must read and write exactly its key.
TEST_F(SavedProgressTest, EachAccessorUsesItsKeyAndAbsentValue) {
  // One object serves all the cases. It has to read the store afresh on each call, because the
  // loop changes the keys behind its back.
  SavedProgress p(engine);
  struct Case {
    const char* key;
    int absent;
    std::function<int()> read;
    std::function<void(int)> write;  // empty for keys the game never writes on its own
  };
  // "Money" is listed twice because its two readers differ in the value for an absent key: 100 in
  // the shop, 0 at the level end. The raise functions can stand in as plain writers here, since 41
  // is above what an empty store gives.
  const Case cases[] = {
      {"Sfx", 0, [&] { return p.sfx(); }, [&](int v) { p.setSfx(v); }},
      {"Mfx", 0, [&] { return p.mfx(); }, [&](int v) { p.setMfx(v); }},
      {"Controls", 1, [&] { return p.controls(); }, [&](int v) { p.setControls(v); }},
      {"Car", 0, [&] { return p.car(); }, [&](int v) { p.setCar(v); }},
      {"Car Unlocked4", 0, [&] { return p.carUnlocked(4); }, [&](int v) { p.setCarUnlocked(4, v); }},
      {"Money", 100, [&] { return p.moneyForShop(); }, [&](int v) { p.setMoney(v); }},
      {"Money", 0, [&] { return p.moneyForLevelEnd(); }, [&](int v) { p.setMoney(v); }},
      {"Unlocked Levels", 1, [&] { return p.unlockedLevels(); }, [&](int v) { p.raiseUnlockedLevels(v); }},
      {"Level12Stars", 0, [&] { return p.levelStars(12); }, [&](int v) { p.raiseLevelStars(12, v); }},
      {"Medals", 0, [&] { return p.medals(); }, {}},
      {"DidRate", 0, [&] { return p.didRate(); }, [&](int v) { p.setDidRate(v); }},
      {"RateCount", 0, [&] { return p.rateCount(); }, [&](int v) { p.setRateCount(v); }},
      {"First show", 0, [&] { return p.firstShow(); }, [&](int v) { p.setFirstShow(v); }},
      {"For First Time", 0, [&] { return p.forFirstTime(); }, {}},
      {"Img Num", 1, [&] { return p.imgNum(); }, [&](int v) { p.setImgNum(v); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    store().deleteAll();
    EXPECT_EQ(c.read(), c.absent);
    // 37 differs from every absent value in the table, so a reader that ignores the key and
    // returns its default fails here.
    store().setInt(c.key, 37);
    EXPECT_EQ(c.read(), 37);
    if (c.write) {
      store().deleteAll();
      c.write(41);
      EXPECT_EQ(store().values(), (std::map<std::string, int, std::less<>>{{c.key, 41}}));
    }
  }
}

TEST_F(SavedProgressTest, RaisedKeysNeverGoDown) {
  SavedProgress p(engine);
  p.raiseUnlockedLevels(7);
  p.raiseUnlockedLevels(4);
  p.raiseLevelStars(2, 3);
  p.raiseLevelStars(2, 1);
  EXPECT_EQ(p.unlockedLevels(), 7);
  EXPECT_EQ(p.levelStars(2), 3);
}

TEST_F(SavedProgressTest, StarsAtTheThresholds) {
  struct Case {
    float timer;      // s
    float threshold;  // s
    int stars;
  };
  // The stars depend on how many whole thresholds fit in the time: none gives 3, one gives 2, two
  // or more give 1. Fractions are cut, not rounded: 4999.5 counts as 4999 and still earns 2.
  // Converting 1e30 straight to int would be undefined behaviour, so a huge time has to be bounded
  // before any such step.
  const Case cases[] = {
      {0, 2500, 3},    {2499.99f, 2500, 3},                                     // whole seconds 2499
      {2500, 2500, 2}, {4999.5f, 2500, 2},  {5000, 2500, 1}, {1e30f, 2500, 1},  // far past any int
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    EXPECT_EQ(SavedProgress::starsForTime(c.timer, c.threshold), c.stars);
  }
}

TEST_F(SavedProgressTest, LevelCompleteWritesTheRules) {
  using Stored = std::map<std::string, int, std::less<>>;
  struct Case {
    const char* name;
    Stored before;
    // In order: the level, the time in seconds and the medals to add.
    LevelCompletion run;
    // In order: the stars of this run, then the totals of money, medals and unlocked levels after
    // it. The stars here can be lower than the stored best.
    LevelCompleteOutcome outcome;
    Stored after;
  };
  // The fourth case, worked through: 3000 s against level 3's 2480 gives 2 stars, but the stored 3
  // stay. Money is 40 + 900 = 940, medals are 9 + 1 = 10, and opening level 4 does not lower the 7
  // already unlocked. "Medals" is written even when the total is 0.
  const Case cases[] = {
      {"first completion on a fresh install: absent money counts as 0, not the shop's 100",
       {},
       {1, 100, 2},
       {3, 500, 2, 2},
       {{"Money", 500},
        {"Level1Stars", 3},
        {"Medals", 2},
        {"FirstTimeGamePlayAd", 1},
        {"Unlocked Levels", 2}}},
      {"timer exactly at the threshold earns 2 stars",
       {},
       {3, 2480, 0},
       {2, 900, 0, 4},
       {{"Money", 900},
        {"Level3Stars", 2},
        {"Medals", 0},
        {"FirstTimeGamePlayAd", 1},
        {"Unlocked Levels", 4}}},
      {"timer exactly at twice the threshold earns 1 star",
       {},
       {3, 4960, 0},
       {1, 900, 0, 4},
       {{"Money", 900},
        {"Level3Stars", 1},
        {"Medals", 0},
        {"FirstTimeGamePlayAd", 1},
        {"Unlocked Levels", 4}}},
      {"a worse run keeps the best stars; unlocked levels ahead stay",
       {{"Money", 40}, {"Level3Stars", 3}, {"Medals", 9}, {"Unlocked Levels", 7}},
       {3, 3000, 1},
       {2, 940, 10, 7},
       {{"Money", 940},
        {"Level3Stars", 3},
        {"Medals", 10},
        {"FirstTimeGamePlayAd", 1},
        {"Unlocked Levels", 7}}},
      {"a better run raises the stars",
       {{"Level5Stars", 1}, {"Unlocked Levels", 5}},
       {5, 10, 0},
       {3, 1000, 0, 6},
       {{"Money", 1000},
        {"Level5Stars", 3},
        {"Medals", 0},
        {"FirstTimeGamePlayAd", 1},
        {"Unlocked Levels", 6}}},
      {"the last level unlocks the one after it",
       {{"Unlocked Levels", 13}},
       {13, 0, 0},
       {3, 1000, 0, 14},
       {{"Money", 1000},
        {"Level13Stars", 3},
        {"Medals", 0},
        {"FirstTimeGamePlayAd", 1},
        {"Unlocked Levels", 14}}},
      {"totals from a damaged file stop at the largest int instead of wrapping",
       {{"Money", INT_MAX - 10}, {"Medals", INT_MAX}},
       {2, 0, 3},
       {3, INT_MAX, INT_MAX, 3},
       {{"Money", INT_MAX},
        {"Level2Stars", 3},
        {"Medals", INT_MAX},
        {"FirstTimeGamePlayAd", 1},
        {"Unlocked Levels", 3}}},
  };
  LevelsData levels(&engine.log());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store().deleteAll();
    for (const auto& [key, value] : c.before) store().setInt(key, value);
    SavedProgress p(engine);
    LevelCompleteOutcome got = p.recordLevelComplete(c.run, levels);
    EXPECT_EQ(got.stars, c.outcome.stars);
    EXPECT_EQ(got.money, c.outcome.money);
    EXPECT_EQ(got.medals, c.outcome.medals);
    EXPECT_EQ(got.unlockedLevels, c.outcome.unlockedLevels);
    EXPECT_EQ(store().values(), c.after);
  }
  // Also shows that each level number, 13 included, was turned into a valid table index.
  EXPECT_EQ(errorCount(), 0);
}

TEST(SavedProgressWithoutStore, ReadsAbsentValuesAndWarnsOnWrites) {
  bl::Engine engine;
  // Keeps the expected warning off the console. It is still recorded, which the count below relies
  // on.
  engine.log().setPrintLevel(bl::LogLevel::Error);
  SavedProgress p(engine);
  EXPECT_EQ(p.moneyForShop(), 100);
  EXPECT_EQ(p.unlockedLevels(), 1);
  p.setSfx(1);
  // Still the absent value: the write above was not kept anywhere, not even in p.
  EXPECT_EQ(p.sfx(), 0);
  ASSERT_EQ(engine.log().count(bl::LogLevel::Warning), 1);
  EXPECT_NE(engine.log().entries().back().text.find("\"Sfx\""), std::string::npos);
}

}  // namespace
}  // namespace busline
