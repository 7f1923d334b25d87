/*
 * Feeds JSON to parseCityParams and checks both of its results, the returned parameters and the
 * list of messages it fills. A bad value does not stop the parse: it adds a message and the other
 * keys are still read. Each call therefore gets an empty list of its own, and what the list holds
 * afterwards tells success from failure.
 */
#include "content/city/city_params.h"

#include <gtest/gtest.h>

#include "content/city/city_model.h"
#include "content/city/destination_names.h"

namespace busline {
namespace {

TEST(CityParams, ReadsEveryKeyOverTheDefaults) {
  std::vector<std::string> errors;
  const CityParams p = parseCityParams(nlohmann::json::parse(R"({
      "seed": 42, "size": 2400, "blockSize": 150, "nodeSpacing": 25, "aiPathLength": 900,
      "trafficGroupLength": 300, "aiSpawnPaths": 8, "buildingFill": 0.5, "treeDensity": 0.2, "start": "Hotel"})"),
                                       errors);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(p.seed, 42u);
  EXPECT_FLOAT_EQ(p.size, 2400);
  EXPECT_FLOAT_EQ(p.blockSize, 150);
  EXPECT_FLOAT_EQ(p.nodeSpacing, 25);
  EXPECT_FLOAT_EQ(p.aiPathLength, 900);
  EXPECT_FLOAT_EQ(p.trafficGroupLength, 300);
  EXPECT_EQ(p.aiSpawnPaths, 8);
  EXPECT_FLOAT_EQ(p.buildingFill, 0.5f);
  EXPECT_FLOAT_EQ(p.treeDensity, 0.2f);
  EXPECT_EQ(p.start, "Hotel");
}

// Each bad value gives one message that names the key, and the rest of the
// parameters still apply.
TEST(CityParams, BadValuesAreReportedByKey) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // The case with two keys fails only in their combination: 1600 / 300 is 5.3, which is reported
  // as 5 grid lines.
  const Case cases[] = {
      {R"({"size": 500})", "'size' must be from 1600 to 4000 m, got 500"},
      {R"({"size": "big"})", "'size' must be a number"},
      {R"({"seed": -1})", "'seed' must be a whole number"},
      {R"({"seed": 1.5})", "'seed' must be a whole number"},
      {R"({"treeDensity": 2})", "'treeDensity' must be from 0 to 1"},
      {R"({"aiSpawnPaths": -3})", "'aiSpawnPaths' must be a whole number"},
      {R"({"start": "Hotell"})", "'start': unknown destination 'Hotell'; the city has: Town, Rest House"},
      {R"({"start": 3})", "'start' must be a destination name"},
      {R"({"colour": "red"})", "unknown parameter 'colour'"},
      {R"({"size": 1600, "blockSize": 300})", "gives 5 grid lines each way; the city needs at least 9"},
      {R"([1, 2])", "city parameters must be an object"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    parseCityParams(nlohmann::json::parse(c.json), errors);
    // Exactly one message, so a bad value must not set off others. The ASSERT also guards
    // errors[0] below, and a failure here ends the test before the remaining cases.
    ASSERT_EQ(errors.size(), 1u) << c.json;
    // A search for part of the text, so an expected string may stop early, as the one with the
    // list of destinations does.
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << c.json << " gave: " << errors[0];
  }
  std::vector<std::string> errors;
  const CityParams p = parseCityParams(nlohmann::json::parse(R"({"size": -1, "seed": 9})"), errors);
  EXPECT_EQ(p.seed, 9u);
  // The refused size falls back to its default, while the seed beside it has been taken.
  EXPECT_FLOAT_EQ(p.size, CityParams{}.size);
}

TEST(CityParams, EveryDestinationNameIsAcceptedAsStart) {
  for (std::string_view name : destinationNames()) {
    std::vector<std::string> errors;
    const CityParams p = parseCityParams({{"start", std::string(name)}}, errors);
    EXPECT_TRUE(errors.empty()) << name;
    EXPECT_EQ(p.start, name);
  }
}

}  // namespace
}  // namespace busline
