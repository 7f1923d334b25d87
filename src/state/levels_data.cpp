/*
 * Holds the per-level tables, answers range-checked lookups and, on creation, activates the
 * current level's content child. The constructor fills the tables, so lookups work on a bare
 * instance, while onCreate needs an owning object. A bad lookup is reported through
 * reportOutOfRange and returns 0 or an empty string. Times and coins take a 0-based index,
 * objectives a 1-based level number.
 */
#include "state/levels_data.h"

#include <iostream>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "state/constants.h"

namespace busline {

// Entry i belongs to level i + 1: level 3 has 2480 s, 900 coins and the third objective. The
// tables hold 15, 14 and 13 entries, so each lookup checks against its own table's size.
LevelsData::LevelsData(bl::Log* log)
    : levelBestTimeArray{2500, 2500, 2480, 2450, 2700, 2620, 2682, 2682,
                         2697, 2713, 2713, 2713, 2713, 2713, 2713},
      levelCoinsArray{500, 600, 900, 1000, 1000, 1200, 1500, 1500, 1500, 1500, 1000, 1000, 1000, 1000},
      levelObjectivesArray{"Take the bus to Town",
                           "Take Passengers to Rest House",
                           "Pick Passengers and take them to Bus Terminal",
                           "Take Passengers to Hotel",
                           "Take Bus to Gas Station for a refill!",
                           "Pick Passengers from Town and drop them at Grill & Steak",
                           "Pick Workers and drop them at Construction site",
                           "Drop Passengers at Coffee Shop",
                           "Drop mails at Post Office",
                           "Pick the workers and drop them at Pizza shop!",
                           "Pick the Passengers and drop them at Barber Shop!",
                           "Pick the Passengers from Terminal and drop them at Book Shop!",
                           "Drop Passengers at Grocery Store"},
      log_(log) {}

float LevelsData::GetLevelBestTime(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= levelBestTimeArray.size()) {
    reportOutOfRange("GetLevelBestTime", "index", index, 0, levelBestTimeArray.size());
    // As a threshold, 0 makes SavedProgress::starsForTime give 1 star for any timer value from 0
    // up.
    return 0;
  }
  return levelBestTimeArray[static_cast<size_t>(index)];
}

int LevelsData::GetLevelCoins(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= levelCoinsArray.size()) {
    reportOutOfRange("GetLevelCoins", "index", index, 0, levelCoinsArray.size());
    return 0;
  }
  return levelCoinsArray[static_cast<size_t>(index)];
}

std::string LevelsData::GetLevelObjective(int levelNum) const {
  // The upper test is > because the number is 1-based: with 13 texts, 13 is valid and reads entry
  // 12, while 14 is refused.
  if (levelNum < 1 || static_cast<size_t>(levelNum) > levelObjectivesArray.size()) {
    reportOutOfRange("GetLevelObjective", "level number", levelNum, 1, levelObjectivesArray.size());
    return {};
  }
  return levelObjectivesArray[static_cast<size_t>(levelNum - 1)];
}

void LevelsData::onCreate() {
  // A log given to the constructor is kept; the engine's is used only when there was none.
  if (!log_) log_ = &engine().log();
  int childIndex = Constants::levelNum - 1;
  bl::Transform& own = transform();
  if (childIndex < 0 || childIndex >= own.childCount()) {
    engine().log().error("LevelsData on '" + object().path() + "': no content child for level " +
                         std::to_string(Constants::levelNum) + " (it has " +
                         std::to_string(own.childCount()) + " children, one per level expected)");
    return;
  }
  // Nothing here switches the other children off, so they must already be inactive if only this
  // level's content is to show.
  own.child(childIndex)->object().setActive(true);
}

void LevelsData::reportOutOfRange(const char* lookup, const char* what, int value, int first,
                                  size_t size) const {
  // The last valid value is first + size - 1: 15 times from 0 give "0 to 14", 13 objectives from 1
  // give "1 to 13". An empty table has its own text, since the formula would print "0 to -1".
  std::string range = size == 0 ? std::string("the table is empty")
                                : "it must be " + std::to_string(first) + " to " +
                                      std::to_string(first + static_cast<int>(size) - 1);
  std::string text = std::string("LevelsData.") + lookup + ": " + what + " " + std::to_string(value) +
                     " is out of range (" + range + ")";
  if (log_) {
    log_->error(text);
  } else {
    // Reached by an instance built without a log whose onCreate has not run.
    std::cerr << text << '\n';
  }
}

void LevelsData::describe(bl::TypeBuilder<LevelsData>& t) {
  t.field("totalLevels", &LevelsData::totalLevels)
      .field("levelBestTimeArray", &LevelsData::levelBestTimeArray)
      .field("levelCoinsArray", &LevelsData::levelCoinsArray)
      .field("levelObjectivesArray", &LevelsData::levelObjectivesArray);
}

}  // namespace busline
