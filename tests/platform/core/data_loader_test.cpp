// The loader is strict: every broken file gives an error naming the file and
// the JSON pointer of the fault, nothing is half-loaded and nothing crashes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "data_test_types.h"
#include "platform/core/data_loader.h"

namespace bl::test {
namespace {

// One row of the table: a scene file's text and the single log entry it must produce. The entry is
// matched by file, place and part of the message, so the rest of the wording may change freely.
struct BrokenFile {
  const char* name;
  std::string json;
  std::string file;     // the file the error names, relative to the asset folder
  std::string pointer;  // "" for the whole file
  std::string message;  // a part of the error's text
};

// Paths below the asset folder. The scene is loaded by its bare name, "Case", and the template is
// referred to as "Prefabs/Flawed", without folder or extension.
const std::string kScene = "scenes/Case.json";
const std::string kTemplate = "templates/Prefabs/Flawed.json";

// Splices the text in as it stands: several objects need their own commas, and an empty string
// gives a valid scene with no objects.
std::string scene(const std::string& objects) {
  return R"({"objects": [)" + objects + "]}";
}

// An object with `depth` levels of children below it.
std::string nested(int depth) {
  // Built with loops rather than recursion, so thousands of levels cost no stack here. A depth of
  // 1 gives an object "N" whose only child is "Leaf".
  std::string json;
  for (int i = 0; i < depth; ++i) json += R"({"name": "N", "children": [)";
  json += R"({"name": "Leaf"})";
  for (int i = 0; i < depth; ++i) json += "]}";
  return json;
}

// The JSON pointer of the object `depth` levels below the first root: a depth of 2 gives
// /objects/0/children/0/children/0.
std::string nestedPointer(int depth) {
  std::string pointer = "/objects/0";
  for (int i = 0; i < depth; ++i) pointer += "/children/0";
  return pointer;
}

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const std::vector<BrokenFile>& brokenFiles() {
  // A slash inside a key is written ~1 in a JSON pointer, so the override "Nope/Knob" is found at
  // Nope~1Knob. The numbers sit just past different limits: 1e400 overflows a double and fails in
  // the parser, with no pointer; 1e39 fits a double but not a float; 4294967298 is 2^32 + 2 and
  // would wrap to a plausible 2 in 32 bits. The 3000-level case must be reported at the first
  // object past the limit, 256 steps below its root, not at the bottom.
  static const std::vector<BrokenFile> cases = {
      {"not JSON", R"({"objects": [{"name": "A",, }]})", kScene, "", "not valid JSON"},
      {"not an object", "[1, 2]", kScene, "", "a scene file is an object"},
      {"a number beyond what JSON's reader holds", scene(R"({"name": "A", "transform": {"position": [1e400, 0, 0]}})"),
       kScene, "", "number overflow"},
      {"no object list", R"({"object": []})", kScene, "/object", "unknown key 'object'"},
      {"unknown component type", scene(R"({"name": "A", "components": [{"type": "Nope"}]})"), kScene,
       "/objects/0/components/0/type", "unknown component type 'Nope'"},
      {"a component without a type", scene(R"({"name": "A", "components": [{"speed": 1}]})"), kScene,
       "/objects/0/components/0", "needs a \"type\""},
      {"unknown field", scene(R"({"name": "A", "components": [{"type": "Gauge", "sped": 1}]})"), kScene,
       "/objects/0/components/0/sped", "unknown field 'sped' of Gauge"},
      {"a string where a number goes",
       scene(R"({"name": "A", "components": [{"type": "Gauge", "speed": "x"}]})"), kScene,
       "/objects/0/components/0/speed", "expected a number"},
      {"a fraction where a whole number goes",
       scene(R"({"name": "A", "components": [{"type": "Gauge", "count": 1.5}]})"), kScene,
       "/objects/0/components/0/count", "expected a whole number"},
      {"a number where a bool goes", scene(R"({"name": "A", "components": [{"type": "Gauge", "on": 1}]})"),
       kScene, "/objects/0/components/0/on", "expected true or false"},
      {"a short vector", scene(R"({"name": "A", "components": [{"type": "Gauge", "offset": [1, 2]}]})"),
       kScene, "/objects/0/components/0/offset", "expected a list of 3 numbers"},
      {"a bad colour", scene(R"({"name": "A", "components": [{"type": "Gauge", "tint": "orange"}]})"), kScene,
       "/objects/0/components/0/tint", "expected a colour"},
      {"enabled that is not a bool",
       scene(R"({"name": "A", "components": [{"type": "Gauge", "enabled": "no"}]})"), kScene,
       "/objects/0/components/0/enabled", "expected true or false"},
      {"a reference to no object",
       scene(R"({"name": "A", "components": [{"type": "Gauge", "target": "@/B"}]})"), kScene,
       "/objects/0/components/0/target", "reference '@/B' not found"},
      {"a relative reference to no object",
       scene(R"({"name": "A", "components": [{"type": "Gauge", "target": "@../B"}]})"), kScene,
       "/objects/0/components/0/target", "reference '@../B' not found"},
      {"a reference without @", scene(R"({"name": "A", "components": [{"type": "Gauge", "target": "/A"}]})"),
       kScene, "/objects/0/components/0/target", "expected a reference"},
      {"a list element referring to no object",
       scene(R"({"name": "A", "components": [{"type": "Gauge", "stops": ["@/A", "@/Nobody"]}]})"), kScene,
       "/objects/0/components/0/stops/1", "reference '@/Nobody' not found"},
      {"a component reference to an object without it",
       scene(R"({"name": "A", "components": [{"type": "Gauge", "partner": "@/B:Gauge"}]}, {"name": "B"})"),
       kScene, "/objects/0/components/0/partner", "has no component Gauge"},
      {"an unknown template", scene(R"({"template": "Prefabs/Nope"})"), kScene, "/objects/0/template",
       "unknown template 'Prefabs/Nope'"},
      {"a template path that is not a string", scene(R"({"template": 3})"), kScene, "/objects/0/template",
       "expected a template path"},
      {"an override of no child",
       scene(R"({"template": "Prefabs/Flawless", "overrides": {"Nope/Knob": {}}})"), kScene,
       "/objects/0/overrides/Nope~1Knob", "no child 'Nope/Knob'"},
      {"overrides without a template", scene(R"({"name": "A", "overrides": {}})"), kScene,
       "/objects/0/overrides", "unknown key 'overrides'"},
      {"an asset of a kind nobody loads",
       scene(R"({"name": "A", "components": [{"type": "Gauge", "stamp": "stamp:x"}]})"), kScene,
       "/objects/0/components/0/stamp", "unknown asset kind 'stamp'"},
      {"an asset of the wrong kind",
       scene(R"({"name": "A", "components": [{"type": "Gauge", "decal": "clip:horn"}]})"), kScene,
       "/objects/0/components/0/decal", "expected an asset of kind 'decal'"},
      {"an asset that does not exist",
       scene(R"({"name": "A", "components": [{"type": "Gauge", "decal": "decal:nope"}]})"), kScene,
       "/objects/0/components/0/decal", "asset 'decal:nope' not found: no decal of that name"},
      {"unknown key in a node", scene(R"({"name": "A", "colour": "red"})"), kScene, "/objects/0/colour",
       "unknown key 'colour'"},
      {"a name that is not a string", scene(R"({"name": 5})"), kScene, "/objects/0/name",
       "expected a string"},
      {"active that is not a bool", scene(R"({"name": "A", "active": "yes"})"), kScene, "/objects/0/active",
       "expected true or false"},
      {"wrong transform key", scene(R"({"name": "A", "transform": {"pos": [1, 2, 3]}})"), kScene,
       "/objects/0/transform/pos", "unknown transform key 'pos'"},
      {"a transform value that is not a vector", scene(R"({"name": "A", "transform": {"scale": 2}})"), kScene,
       "/objects/0/transform/scale", "expected a list of 3 numbers"},
      {"children that are not a list", scene(R"({"name": "A", "children": {"name": "B"}})"), kScene,
       "/objects/0/children", "expected a list of objects"},
      {"a fault deep in the children",
       scene(
           R"({"name": "A", "children": [{"name": "B"}, {"name": "C", "components": [{"type": "Nope"}]}]})"),
       kScene, "/objects/0/children/1/components/0/type", "unknown component type 'Nope'"},
      {"a fault inside a template names the template's file", scene(R"({"template": "Prefabs/Flawed"})"),
       kTemplate, "/children/0/components/0/count", "expected a whole number"},
      {"a number below the field's range",
       scene(R"({"name": "A", "components": [{"type": "Gauge", "speed": -1}]})"), kScene,
       "/objects/0/components/0/speed", "out of range (0 to 100)"},
      {"a whole number too large for its field is refused, not wrapped",
       scene(R"({"name": "A", "components": [{"type": "Gauge", "count": 4294967298}]})"), kScene,
       "/objects/0/components/0/count", "out of range"},
      {"a whole number below its field's type",
       scene(R"({"name": "A", "components": [{"type": "Gauge", "count": -9223372036854775807}]})"), kScene,
       "/objects/0/components/0/count", "out of range"},
      {"a number that would be infinite as a float",
       scene(R"({"name": "A", "components": [{"type": "Gauge", "offset": [0, 1e39, 0]}]})"), kScene,
       "/objects/0/components/0/offset", "out of range"},
      {"an absurd position", scene(R"({"name": "A", "transform": {"position": [1e12, 0, 0]}})"), kScene,
       "/objects/0/transform/position", "out of range"},
      {"a template that instantiates itself stops at the first cycle",
       scene(R"({"template": "Prefabs/Loop"})"), "templates/Prefabs/Loop.json", "/children/0/template",
       "template 'Prefabs/Loop' instantiates itself (Prefabs/Loop > Prefabs/Loop)"},
      {"nesting past the limit", scene(nested(3000)), kScene, nestedPointer(256), "nest deeper than 256"},
      {"the instance of a broken template is named too",
       scene(R"({"name": "X"}, {"template": "Prefabs/Flawed"})"), kScene, "/objects/1/template",
       "template 'Prefabs/Flawed' has errors"},
  };
  return cases;
}

// Runs each row in a fresh folder and engine, with a scene already active, and checks both the
// error and that the failed load left that scene as it was.
TEST(DataLoader, EveryBrokenFileNamesTheFileAndThePlace) {
  for (const auto& c : brokenFiles()) {
    SCOPED_TRACE(c.name);
    // Declared before the World, so the engine is destroyed first and the folder after it. Each
    // round reuses the same path, which the constructor empties.
    ScratchFolder folder;
    folder.write(kScene, c.json);
    // The fault is the fraction in a whole-number field. It lies in the template's own file, so
    // the error must point there, at /children/0/components/0/count, and not into the scene.
    folder.write(kTemplate, R"({"name": "Flawed", "children": [{"name": "Part", "components": [
                                 {"type": "Gauge", "count": 0.5}]}]})");
    folder.write("templates/Prefabs/Flawless.json",
                 R"({"name": "Flawless", "children": [{"name": "Knob"}]})");
    // Three references to itself once fanned out into millions of objects and errors.
    folder.write("templates/Prefabs/Loop.json", R"({"name": "Loop", "children": [{"template": "Prefabs/Loop"},
                 {"template": "Prefabs/Loop"}, {"template": "Prefabs/Loop"}]})");
    // A new engine for each row also means a new log, so an entry from an earlier row cannot
    // satisfy this one.
    World w;
    addDataTypes(w.engine);
    w.engine.addAssetFolder(folder.path().string());
    // This scene is made by code and needs no file, so it loads whatever the row has broken.
    w.engine.scenes().addScene("Before", [](Engine& e, LoadContext&) { e.createObject("Before"); });
    ASSERT_TRUE(w.engine.scenes().loadSceneNow("Before"));
    // Counted after "Before" has loaded, so its object is included and anything left over from the
    // failed load shows as a difference.
    size_t objects = w.engine.objectCount();

    EXPECT_FALSE(w.engine.scenes().loadSceneNow("Case"));
    // Forward slashes on every platform, the form the log entry is compared in.
    std::string file = (folder.path() / c.file).generic_string();
    // The closing ": " pins the pointer's end: without it, /objects/0/children would also match an
    // error at /objects/0/children/1. With an empty pointer, the file prefix alone would fit
    // errors anywhere in the file, and the message has to tell them apart.
    std::string where = c.pointer.empty() ? file + ": " : file + ": " + c.pointer + ": ";
    // Both parts must occur in the same entry, not merely somewhere in the log.
    EXPECT_NE(w.loggedWith({where, c.message}), "") << "wanted " << where << "..." << c.message << "\n"
                                                    << w.logged();
    // The old scene must still be active, with its object findable and the object count unchanged,
    // so nothing built before the fault was met may remain.
    EXPECT_EQ(w.engine.scenes().activeSceneName(), "Before");
    EXPECT_NE(w.engine.find("Before"), nullptr);
    EXPECT_EQ(w.engine.objectCount(), objects);
    // A refused file must log errors and nothing milder.
    for (const auto& e : w.engine.log().entries()) EXPECT_EQ(e.level, LogLevel::Error) << e.text;
  }
}

// Standard JSON has no comments, so the loader has to allow them explicitly. Both forms are tried,
// one before the root value and one inside a list.
TEST(DataLoader, CommentsAreAllowed) {
  ScratchFolder folder;
  folder.write(kScene, R"(// a depot
    {"objects": [/* one object */ {"name": "A", "components": [{"type": "Gauge", "count": 2}]}]})");
  World w;
  addDataTypes(w.engine);
  w.engine.addAssetFolder(folder.path().string());
  ASSERT_TRUE(w.engine.scenes().loadSceneNow("Case")) << w.logged();
  // Reading the value back shows that the text after the comments was loaded, not just skipped
  // over.
  EXPECT_EQ(w.engine.find("A")->getComponent<Gauge>()->count, 2);
}

// The file is valid and holds no objects, so its absence is the one thing that can fail the load.
TEST(DataLoader, AMissingFileIsReported) {
  ScratchFolder folder;
  std::filesystem::path file = folder.write(kScene, scene(""));
  World w;
  w.engine.addAssetFolder(folder.path().string());
  // Removed only after the folder was added: the file was there when the engine was given the
  // folder and is gone when the scene is loaded.
  std::filesystem::remove(file);
  EXPECT_FALSE(w.engine.scenes().loadSceneNow("Case"));
  EXPECT_NE(w.loggedWith({file.generic_string(), "cannot open"}), "") << w.logged();
}

// One object with four independent faults: an unknown key, an unknown component type, a value of
// the wrong type and a reference to no object. The loader has to go on after each to reach the
// next.
TEST(DataLoader, EveryFaultInAFileIsReported) {
  ScratchFolder folder;
  folder.write(kScene, scene(R"({"name": "A", "colour": 1, "components": [{"type": "Nope"}, {"type": "Gauge",
      "speed": "x", "target": "@/Z"}]})"));
  World w;
  addDataTypes(w.engine);
  w.engine.addAssetFolder(folder.path().string());
  EXPECT_FALSE(w.engine.scenes().loadSceneNow("Case"));
  for (const char* pointer : {"/objects/0/colour", "/objects/0/components/0/type",
                              "/objects/0/components/1/speed", "/objects/0/components/1/target"}) {
    EXPECT_NE(w.loggedWith({pointer}), "") << pointer << "\n" << w.logged();
  }
  // The exact total shows that no fault is reported twice and that none causes follow-up errors.
  EXPECT_NE(w.loggedWith({"4 error(s)"}), "") << w.logged();
}

// A generated file (or a template fanning out) ends in one clear error instead of minutes and gigabytes.
TEST(DataLoader, ALoadStopsAtItsObjectBudgetAndCapsItsErrors) {
  // `maxObjects` is the limit set for the load, `built` the number of root objects that exist
  // afterwards, and `errors` the exact length of the error list, whose last entry must contain
  // `lastError`.
  struct Case {
    const char* name;
    const char* object;
    size_t maxObjects;
    size_t built;
    size_t errors;
    const char* lastError;
  };
  // Both rows ask for 2000 objects. The first stops at 1500 with a single error. In the second
  // each object is faulty, yet all 2000 are built: the cap limits the error list, not the
  // building, and the one entry beyond kMaxErrors says that there were too many.
  const std::vector<Case> cases = {
      {"object budget", R"({"name": "R"})", 1500, 1500, 1, "creates more than 1500 objects"},
      {"error cap", R"({"name": "R", "components": [{"type": "Gauge", "count": 0.5}]})", LoadBudget::kMaxObjects,
       2000, LoadBudget::kMaxErrors + 1, "too many errors"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    addDataTypes(w.engine);
    std::string objects;
    // A comma goes before every object but the first, since JSON allows none at the end of a list.
    for (int i = 0; i < 2000; ++i) objects += std::string(i ? "," : "") + c.object;
    // The name only labels the errors; the JSON is parsed from memory and no such file exists.
    LoadContext ctx(w.engine, "big.json");
    ctx.budget().maxObjects = c.maxObjects;
    std::vector<Object*> staging;
    std::vector<std::pair<Object*, bool>> roots;
    // Root objects made from here on are collected in `staging`, which makes them countable and
    // lets them be destroyed together.
    w.engine.setStagingRoots(&staging);
    EXPECT_FALSE(data::buildScene(Json::parse(scene(objects)), ctx, roots));
    // The engine holds a pointer to a local vector, so it is reset before that vector goes out of
    // scope.
    w.engine.setStagingRoots(nullptr);
    // A failed build leaves what it made so far in `staging`; removing it is up to the caller.
    EXPECT_EQ(staging.size(), c.built);
    // Ends the test on a wrong count, because back() below needs a list that is not empty.
    ASSERT_EQ(ctx.errors().size(), c.errors);
    EXPECT_NE(ctx.errors().back().message.find(c.lastError), std::string::npos) << ctx.errors().back().message;
    // Destroys the collected objects and must also empty the vector, so no pointers to freed
    // objects stay behind.
    w.engine.destroyRoots(staging);
    EXPECT_TRUE(staging.empty());
  }
}

}  // namespace
}  // namespace bl::test
