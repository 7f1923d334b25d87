// Runs every invariant test of the city (TEST_P on CityTest, in the other files
// of this folder) on each parameter set.
#include "city_test_support.h"

namespace busline::testing {

INSTANTIATE_TEST_SUITE_P(Cities, CityTest, ::testing::ValuesIn(cityCases()), cityCaseName);

}  // namespace busline::testing
