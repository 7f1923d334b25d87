/*
 * Compares content hashes of generated cities to hold the generator to two rules: equal parameters
 * give an equal city, and a change to one parameter gives a different one. The first shared case
 * is the reference, and the first test shows that it equals a city made from the defaults, which
 * the second test builds on.
 */
#include "content/city/city_model.h"

#include <gtest/gtest.h>

#include "city_test_support.h"

namespace busline {
namespace {

TEST(CityModel, SameParametersGiveTheSameCity) {
  CityParams p;
  const uint64_t first = contentHash(generateCity(p));
  EXPECT_EQ(contentHash(generateCity(p)), first);
  EXPECT_EQ(contentHash(testing::cityFor(testing::cityCases().front())), first);
}

TEST(CityModel, EachParameterChangesTheCity) {
  const uint64_t base = contentHash(testing::cityFor(testing::cityCases().front()));
  struct Case {
    const char* what;
    void (*change)(CityParams&);
  };
  const Case cases[] = {
      {"seed", [](CityParams& p) { p.seed = 8; }},
      {"tree density", [](CityParams& p) { p.treeDensity = 0.1f; }},
      {"building fill", [](CityParams& p) { p.buildingFill = 0.5f; }},
      {"node spacing", [](CityParams& p) { p.nodeSpacing = 20; }},
      {"start", [](CityParams& p) { p.start = "Hotel"; }},
  };
  for (const Case& c : cases) {
    CityParams p;
    // Each case starts from fresh defaults, so its one change alone can alter the hash; the new
    // value must differ from the default.
    c.change(p);
    EXPECT_NE(contentHash(generateCity(p)), base) << c.what;
  }
}

}  // namespace
}  // namespace busline
