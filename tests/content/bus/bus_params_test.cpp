// Reading the generator's parameters: defaults, every kind of bad value, and
// the errors a broken template reports through the loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bus_test_support.h"
#include "content/bus/bus_params.h"
#include "platform/core/load_context.h"

namespace busline::test {
namespace {

using nlohmann::json;

// Sets only some of the keys. One left out, at the top level or inside colors or drive, must keep
// the value of a default-constructed struct, so the test compares with those structs and does not
// repeat their numbers.
TEST(BusParams, ReadValuesOverTheDefaults) {
  std::vector<std::string> errors;
  const BusParams p = parseBusParams(
      json::parse(
          R"({"style": "doubleDecker", "length": 10.5, "colors": {"body": "#ff0000", "trim": [0, 0.5, 1]},
                      "drive": {"mass": 9000, "maxSpeed": 90}})"),
      errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(p.style, BusStyle::DoubleDecker);
  // Exact comparison works because 10.5 has an exact float form.
  EXPECT_EQ(p.length, 10.5f);
  EXPECT_EQ(p.width, BusParams{}.width);
  // Colours come in two forms: in "#ff0000" the red byte 255 becomes 255/255 = 1, while an array
  // already holds channels from 0 to 1.
  EXPECT_EQ(p.colors.body.r, 1);
  EXPECT_EQ(p.colors.body.g, 0);
  EXPECT_EQ(p.colors.trim.b, 1);
  EXPECT_EQ(p.colors.roof.r, BusColors{}.roof.r);
  EXPECT_EQ(p.drive.mass, 9000);
  EXPECT_EQ(p.drive.maxSpeed, 90);
  EXPECT_EQ(p.drive.engineTorque, BusDrive{}.engineTorque);
}

TEST(BusParams, NameEachBadValueAndTheKeyItIsUnder) {
  struct Case {
    const char* params;
    const char* mentions;
  };
  // Most entries break one key on its own. The wheelbase entry is about a sum: a length of 8 less
  // 1 of front overhang and 7 of wheelbase leaves 0 behind the rear axle.
  const Case cases[] = {
      {R"({"lenght": 11})", "unknown key 'lenght'"},
      {R"({"length": "long"})", "'length' must be a number"},
      {R"({"length": 40})", "'length' must be from 6 to 18 m"},
      {R"({"width": -1})", "'width'"},
      {R"({"style": "tram"})", "'style' must be one of"},
      {R"({"colors": {"body": "red"}})", "'colors.body'"},
      {R"({"colors": {"body": [1, 2, 0]}})", "'colors.body'"},
      {R"({"colors": {"wheels": "#000000"}})", "unknown colour 'colors.wheels'"},
      {R"({"colors": 5})", "'colors' must be an object"},
      {R"({"drive": {"mass": 0}})", "'drive.mass' must be from 2000"},
      {R"({"drive": {"gearRatio": 0}})", "'drive.gearRatio'"},
      {R"({"drive": {"turbo": true}})", "unknown key 'drive.turbo'"},
      {R"({"length": 8, "wheelbase": 7, "frontOverhang": 1})", "behind the rear axle"},
      {R"({"frontOverhang": 0.6})", "'frontOverhang' 0.6 m leaves no room"},
      {R"([1, 2])", "must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    std::vector<std::string> errors;
    parseBusParams(json::parse(c.params), errors);
    // Must stop here on an empty list, since front() below needs at least one error. It also ends
    // the test, so the cases after a failing one are not run.
    ASSERT_FALSE(errors.empty());
    bool found = false;
    // Looks through the whole list, because one bad value may lead to more than one error and
    // their order is not part of the rule.
    for (const std::string& e : errors) found = found || e.find(c.mentions) != std::string::npos;
    EXPECT_TRUE(found) << "first error: " << errors.front();
  }
}

// Calls the registered "bus" generator from a template of its own, so the error travels through
// the load context into the engine log, as it would for a real template.
TEST(BusParams, ABrokenTemplateReportsTheBadKeyAndBuildsNoBus) {
  GameEngine g;
  g.engine.templates().addTemplate("Test/BrokenBus",
                                   [](bl::Engine& engine, bl::LoadContext& ctx) -> bl::Object* {
                                     bl::Object* bus = engine.createObject("BrokenBus", nullptr, false);
                                     const auto* generator = engine.templates().generator("bus");
                                     (*generator)(*bus, json::parse(R"({"height": 9})"), ctx);
                                     return bus;
                                   });
  bl::Object* bus = g.engine.instantiate("Test/BrokenBus");
  EXPECT_GT(g.errors(), 0);
  EXPECT_NE(g.errorText().find("bus: 'height' must be from"), std::string::npos) << g.errorText();
  // The loader may hand back nothing or the bare root; both are accepted. If there is a root, it
  // must have no children.
  if (bus) {
    EXPECT_EQ(bus->transform().childCount(), 0) << "nothing is built from bad parameters";
  }
}

}  // namespace
}  // namespace busline::test
