#pragma once
// Shared helpers for the city tests: generated cities cached per parameter set
// (generation is the slow part), the parameter sets every invariant is checked
// on, and a failure list that reports the first few offenders by name.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/city/city_model.h"

namespace busline::testing {

struct CityCase {
  const char* name;
  CityParams params;
};

inline void PrintTo(const CityCase& c, std::ostream* os) {
  *os << c.name;
}

inline std::vector<CityCase> cityCases() {
  auto with = [](uint64_t seed, float size, float block) {
    CityParams p;
    p.seed = seed;
    p.size = size;
    p.blockSize = block;
    return p;
  };
  return {
      {"levels_city", CityParams{}},         {"seed_1", with(1, 2000, 160)},
      {"smallest_grid", with(3, 1600, 160)}, {"large_blocks", with(11, 3000, 260)},
      {"small_blocks", with(5, 2000, 110)},
  };
}

inline const CityModel& cityFor(const CityCase& c) {
  static std::map<std::string, std::unique_ptr<CityModel>> cache;
  auto& slot = cache[c.name];
  if (!slot) slot = std::make_unique<CityModel>(generateCity(c.params));
  return *slot;
}

class Failures {
 public:
  void add(const std::string& what) {
    if (list_.size() < kShown) list_.push_back(what);
    ++count_;
  }
  bool empty() const { return count_ == 0; }
  std::string report() const {
    std::string out = std::to_string(count_) + " failure(s):";
    for (const std::string& s : list_) out += "\n  " + s;
    return out;
  }

 private:
  static constexpr size_t kShown = 8;
  std::vector<std::string> list_;
  size_t count_ = 0;
};

inline std::string where(bl::Vec2 p) {
  return "(" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + ")";
}

class CityTest : public ::testing::TestWithParam<CityCase> {
 protected:
  const CityModel& city() const { return cityFor(GetParam()); }
};

inline std::string cityCaseName(const ::testing::TestParamInfo<CityCase>& info) {
  return info.param.name;
}

// Lanes reachable from `from` by driving (forwards along lane links).
inline std::vector<bool> reachableLanes(const LaneNetwork& lanes, int from, bool backwards = false) {
  std::vector<bool> seen(lanes.segments().size(), false);
  std::vector<int> stack{from};
  seen[from] = true;
  while (!stack.empty()) {
    const int s = stack.back();
    stack.pop_back();
    const auto& links = backwards ? lanes.segment(s).previous : lanes.segment(s).next;
    for (int n : links) {
      if (!seen[n]) seen[n] = true, stack.push_back(n);
    }
  }
  return seen;
}

}  // namespace busline::testing
