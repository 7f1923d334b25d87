/*
 * Checks the level tables in two ways: as plain lookups on a LevelsData built with just a log, and
 * as a component that switches on one level's child object when it becomes active. The lookup
 * tests pin sample values, the spare numeric entries and the errors for bad indexes. The scene
 * tests set Constants::levelNum first, because the child is chosen as soon as the component is
 * live.
 */
#include "state/levels_data.h"

#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "state/constants.h"
#include "state_test_support.h"

namespace busline {
namespace {

using LevelsDataTest = test::StateTest;

TEST_F(LevelsDataTest, LookupsByLevel) {
  struct Case {
    int level;
    float bestTime;  // s
    int coins;
    const char* objective;
  };
  const Case cases[] = {
      {1, 2500, 500, "Take the bus to Town"},
      {3, 2480, 900, "Pick Passengers and take them to Bus Terminal"},
      {6, 2620, 1200, "Pick Passengers from Town and drop them at Grill & Steak"},
      {10, 2713, 1500, "Pick the workers and drop them at Pizza shop!"},
      {13, 2713, 1000, "Drop Passengers at Grocery Store"},
  };
  LevelsData levels(&engine.log());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Callers pass levelNum - 1 to the numeric lookups and levelNum to the objective.
    EXPECT_FLOAT_EQ(levels.GetLevelBestTime(c.level - 1), c.bestTime);
    EXPECT_EQ(levels.GetLevelCoins(c.level - 1), c.coins);
    EXPECT_EQ(levels.GetLevelObjective(c.level), c.objective);
  }
  EXPECT_EQ(levels.levelObjectivesArray.size(), 13u);
  EXPECT_EQ(errorCount(), 0);
}

TEST_F(LevelsDataTest, SpareEntriesPastTheLastLevelAreReadable) {
  LevelsData levels(&engine.log());
  // The valid range differs by table: best times accept indexes 0 to 14, coins 0 to 13, and
  // objectives take level numbers 1 to 13.
  EXPECT_FLOAT_EQ(levels.GetLevelBestTime(13), 2713);
  EXPECT_FLOAT_EQ(levels.GetLevelBestTime(14), 2713);
  EXPECT_EQ(levels.GetLevelCoins(13), 1000);
  EXPECT_EQ(errorCount(), 0);
}

TEST_F(LevelsDataTest, OutOfRangeLookupsReportAndGiveEmptyValues) {
  LevelsData levels(&engine.log());
  struct Case {
    const char* lookup;
    float value;
  };
  // The lookups run while this array is being filled, so their errors are logged before the loop
  // starts. The total of 5 below is what catches a repeated lookup that stays silent. An objective
  // is checked by its size, where 0 means empty.
  const Case cases[] = {
      {"GetLevelBestTime", levels.GetLevelBestTime(15)},
      {"GetLevelBestTime", levels.GetLevelBestTime(-1)},
      {"GetLevelCoins", static_cast<float>(levels.GetLevelCoins(14))},
      {"GetLevelObjective", static_cast<float>(levels.GetLevelObjective(0).size())},
      {"GetLevelObjective", static_cast<float>(levels.GetLevelObjective(14).size())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lookup);
    EXPECT_EQ(c.value, 0);
    EXPECT_TRUE(loggedErrorContaining(std::string("LevelsData.") + c.lookup));
  }
  EXPECT_EQ(errorCount(), 5);
  EXPECT_TRUE(loggedErrorContaining("level number 14 is out of range (it must be 1 to 13)"));
}

// The level scene holds one switched-off child per level under this object.
TEST_F(LevelsDataTest, SwitchesOnOnlyTheCurrentLevelsContent) {
  Constants::levelNum = 3;
  // Created switched off so that the children exist before LevelsData wakes at setActive(true).
  bl::Object* root = engine.createObject("LevelsData", nullptr, false);
  for (int i = 1; i <= 4; ++i) {
    engine.createObject("Level" + std::to_string(i), &root->transform(), false);
  }
  root->transform().child(0)->object().setActive(true);  // already on: nothing switches it off
  root->addComponent<LevelsData>();
  root->setActive(true);
  // Level 3 is child index 2. Child 0 is on only because it was switched on by hand above.
  const bool expected[] = {true, false, true, false};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(root->transform().child(i)->object().activeSelf(), expected[i]) << "child " << i;
  }
  EXPECT_EQ(errorCount(), 0);
}

TEST_F(LevelsDataTest, MissingLevelContentIsReportedNotFatal) {
  Constants::levelNum = 5;
  // This root is active from the start, so adding the component runs the search at once. Level 5
  // needs child index 4 and there is only index 0.
  bl::Object* root = engine.createObject("Levels");
  engine.createObject("Level1", &root->transform(), false);
  root->addComponent<LevelsData>();
  EXPECT_FALSE(root->transform().child(0)->object().activeSelf());
  EXPECT_TRUE(loggedErrorContaining("no content child for level 5"));
  EXPECT_TRUE(loggedErrorContaining("'Levels'"));
}

}  // namespace
}  // namespace busline
