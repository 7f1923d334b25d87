// Thinning the spawn places to a level's traffic density: evenly spread, never more than asked.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "traffic/traffic_density.h"

namespace busline {
namespace {

TEST(TrafficDensity, KeepsAnEvenShare) {
  struct Case {
    float density;
    std::vector<int> kept;  // of 0..9
  };
  const Case cases[] = {
      {1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {0.5f, {1, 3, 5, 7, 9}}, {0.3f, {3, 6, 9}}, {0, {}}, {-1, {}},
      {2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  std::vector<int> all(10);
  std::iota(all.begin(), all.end(), 0);
  for (const Case& c : cases) EXPECT_EQ(thinnedToDensity(all, c.density), c.kept) << c.density;
}

}  // namespace
}  // namespace busline
