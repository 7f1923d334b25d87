#pragma once
// The per-level tables (3-star time threshold, reward coins, objective text)
// and, in the level scene, the step that switches on the current level's
// content: one child per level under this object, in level order.
//
// The tables are filled on construction, so any component may make its own
// instance just to read them:
//   LevelsData levels(&engine().log());
//   int coins = levels.GetLevelCoins(Constants::levelNum - 1);
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace bl {
class Log;
}

namespace busline {

class LevelsData : public bl::Component {
 public:
  static constexpr int kLevelCount = 13;  // levels 1 to 13; the tables may hold spare entries past them

  // Lookup errors go to `log`; an instance on an object uses its engine's log.
  explicit LevelsData(bl::Log* log = nullptr);

  // 0-based index; a time in seconds of the level timer.
  float GetLevelBestTime(int index) const;
  // 0-based index; coins added to the money when the level is completed.
  int GetLevelCoins(int index) const;
  // 1-based level number.
  std::string GetLevelObjective(int levelNum) const;

  int totalLevels = 0;                    // not used
  std::vector<float> levelBestTimeArray;  // s, 0-based by level; two spare entries past the last level
  std::vector<int> levelCoinsArray;       // coins, 0-based by level; one spare entry past the last level
  std::vector<std::string> levelObjectivesArray;  // 0-based by level

  void onCreate() override;

  static void describe(bl::TypeBuilder<LevelsData>& t);

 private:
  void reportOutOfRange(const char* lookup, const char* what, int value, int first, size_t size) const;

  bl::Log* log_ = nullptr;
};

}  // namespace busline
