/*
 * Feeds level descriptions to the parser and compares the fields it fills in or the errors it
 * collects. Most tests start from one small valid level and spoil it, so that an error can be
 * traced to the change made. Errors are matched by file, JSON pointer and a piece of the message,
 * not by the full wording. The last test checks whole folders on disk, first the shipped assets
 * and then a temporary folder with known mistakes.
 */
#include "content/levels/level_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace busline {
namespace {

using Json = nlohmann::json;

// Valid only because showObjcOnStart is true: a level needs either that or a cutScene, and this
// one has no cutScene.
Json minimalLevel() {
  return Json::parse(R"({"level": 2, "start": {"destination": "Hotel"},
    "spots": [{"kind": "parking", "destination": "Town"}], "showObjcOnStart": true})");
}

// The parsed level is dropped. The file name serves to label the errors; parseLevelFile does not
// compare it with the level number, as the next test shows by reading level 4 from "x.json".
std::vector<bl::LoadError> errorsOf(const Json& json) {
  std::vector<bl::LoadError> errors;
  parseLevelFile(json, "level02.json", errors);
  return errors;
}

TEST(LevelFile, ReadsEveryField) {
  const Json json = Json::parse(R"({"level": 4, "start": {"position": [10, 0.5, -20], "heading": 90},
    "route": ["Hotel", {"point": [1, 2]}],
    "spots": [{"kind": "pickup", "destination": "Town", "directionTest": true, "objText": "Go on", "passengers": 5},
              {"kind": "parking", "destination": "Hotel", "passengers": 5}],
    "gauges": ["fuel"], "hazards": ["bomb"], "traffic": "ai", "trafficDensity": 0.5, "cutScene": ["Flyover", "Hotel"]})");
  std::vector<bl::LoadError> errors;
  const LevelFile level = parseLevelFile(json, "x.json", errors);
  ASSERT_TRUE(errors.empty()) << errors.front().describe();
  EXPECT_EQ(level.level, 4);
  ASSERT_TRUE(level.start.position);
  EXPECT_FLOAT_EQ(level.start.position->z, -20);
  EXPECT_FLOAT_EQ(level.start.heading, 90);
  ASSERT_EQ(level.route.size(), 2u);
  EXPECT_EQ(level.route[0].destination, "Hotel");
  EXPECT_FLOAT_EQ(level.route[1].point->y, 2);
  ASSERT_EQ(level.spots.size(), 2u);
  EXPECT_EQ(level.spots[0].kind, SpotKind::Pickup);
  EXPECT_TRUE(level.spots[0].directionTest);
  EXPECT_EQ(level.spots[0].passengers, 5);
  EXPECT_EQ(level.traffic, TrafficKind::Ai);
  EXPECT_FLOAT_EQ(level.trafficDensity, 0.5f);
  EXPECT_EQ(level.cutScene.size(), 2u);
  // The key is absent from the JSON, which is allowed here because a cutScene is given.
  EXPECT_FALSE(level.showObjcOnStart);
}

// Each case makes a single change to the valid level, and the error it causes must be the first
// one reported.
TEST(LevelFile, EachMistakeIsNamedByItsPointer) {
  struct Case {
    const char* name;
    const char* pointer;  // JSON pointer to change
    Json value;           // null removes the key
    const char* errorPointer;
    const char* says;
  };
  // The pointer names the smallest part at fault. In the route case "Hotel" at index 0 is fine and
  // the number 3 is not, hence /route/1. A start with both a destination and a position is wrong
  // as a whole, hence /start, and a missing key is reported at the root.
  const Case cases[] = {
      {"unknown top field", "/colour", "red", "/colour", "unknown field"},
      {"unknown destination", "/start/destination", "Moon", "/start/destination",
       "unknown destination 'Moon'"},
      {"start by name and pose", "/start/position", Json::array({0, 0, 0}), "/start", "either"},
      {"passengers out of range", "/spots/0/passengers", 41, "/spots/0/passengers", "out of range"},
      {"negative passengers", "/spots/0/passengers", -1, "/spots/0/passengers", "out of range"},
      {"spot kind", "/spots/0/kind", "garage", "/spots/0/kind", "unknown spot kind"},
      {"unknown spot field", "/spots/0/colour", 1, "/spots/0/colour", "unknown field"},
      {"route entry", "/route", Json::array({"Hotel", 3}), "/route/1", "expected an object"},
      {"route point", "/route", Json::parse(R"([{"point": [1]}])"), "/route/0/point", "expected 2 numbers"},
      {"gauge name", "/gauges", Json::array({"speed"}), "/gauges/0", "unknown name 'speed'"},
      {"hazard twice", "/hazards", Json::array({"bomb", "bomb"}), "/hazards/1", "listed twice"},
      {"traffic kind", "/traffic", "jams", "/traffic", "unknown traffic kind"},
      {"traffic density", "/trafficDensity", 1.5, "/trafficDensity", "out of range"},
      {"camera path", "/cutScene", Json::array({"Moon"}), "/cutScene/0", "unknown name 'Moon'"},
      {"neither cut-scene nor objective", "/showObjcOnStart", false, "/", "cutScene"},
      {"level number type", "/level", 2.5, "/level", "whole number"},
      {"missing spots", "/spots", nullptr, "/", "missing \"spots\""},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one change from leaking into the next.
    Json json = minimalLevel();
    const Json::json_pointer at(c.pointer);
    if (c.value.is_null()) {
      // Erasing needs the parent object and the key: "/spots" splits into the root and "spots".
      json[at.parent_pointer()].erase(at.back());
    } else {
      // Indexing by pointer adds a key that is not there yet, so this covers unknown fields as
      // well as replaced values.
      json[at] = c.value;
    }
    const auto errors = errorsOf(json);
    ASSERT_FALSE(errors.empty()) << c.name;
    EXPECT_EQ(errors.front().file, "level02.json") << c.name;
    EXPECT_EQ(errors.front().pointer, c.errorPointer) << c.name << ": " << errors.front().message;
    EXPECT_NE(errors.front().message.find(c.says), std::string::npos)
        << c.name << ": " << errors.front().message;
  }
  // Shows that the errors above come from the changes and not from the starting level.
  EXPECT_TRUE(errorsOf(minimalLevel()).empty());
}

// One document with three mistakes, so the parser has to carry on after the first. The lookup
// ignores the order of the errors.
TEST(LevelFile, ParkingComesLastAndEarlierSpotsAnnounceTheNext) {
  Json json = minimalLevel();
  json["spots"] = Json::parse(
      R"([{"kind": "parking", "destination": "Town"}, {"kind": "pickup", "destination": "Hotel"}])");
  const auto errors = errorsOf(json);
  auto says = [&](const std::string& pointer, const std::string& text) {
    for (const auto& e : errors) {
      if (e.pointer == pointer && e.message.find(text) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(says("/spots/0/kind", "only the last"));
  EXPECT_TRUE(says("/spots/0", "objText"));
  EXPECT_TRUE(says("/spots/1/kind", "must be the parking"));
}

TEST(LevelFile, TheShippedLevelsAreValidAndAStrayFileIsNot) {
  const std::string shipped = std::string(BUSLINE_TEST_DIR) + "/../assets";
  const LevelFilesCheck good = checkLevelFiles(shipped, 13);
  EXPECT_EQ(good.files, 13);
  // Adds a failure per error instead of stopping, so one run lists every bad level.
  for (const auto& e : good.errors) ADD_FAILURE() << e.describe();

  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "busline_level_files_test";
  // Clears what an interrupted run may have left; copy_file throws when its target already exists.
  fs::remove_all(folder);
  fs::create_directories(folder / "levels");
  fs::copy_file(fs::path(shipped) / "levels" / "level01.json", folder / "levels" / "level01.json");
  // The content still says level 1, which clashes with the file name and gives the /level error.
  fs::copy_file(fs::path(shipped) / "levels" / "level01.json", folder / "levels" / "level02.json");
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // check.
  std::ofstream(folder / "levels" / "notes.txt") << "x";
  const LevelFilesCheck bad = checkLevelFiles(folder.string(), 3);
  std::vector<std::string> seen;
  for (const auto& e : bad.errors) seen.push_back(fs::path(e.file).filename().string() + e.pointer);
  // Three levels are expected and two are present, so level03 is reported as missing. Only the
  // file name is compared, as the temporary folder differs between machines, and the order of the
  // errors counts.
  EXPECT_EQ(seen, (std::vector<std::string>{"level02.json/level", "level03.json/", "notes.txt/"}));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace busline
