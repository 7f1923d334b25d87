// Clips and controllers in data files: what is written reads back the same
// and plays the same; every kind of broken file is refused with an error
// that names the file, the place in it and what is wrong.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "anim_test_support.h"
#include "platform/anim/anim_data.h"
#include "platform/core/data_loader.h"

namespace bl::anim_test {
namespace {

namespace fs = std::filesystem;

// A fresh assets folder under the system temp folder, removed at the end.
class ScratchAssets {
 public:
  // mkdtemp() replaces the six X characters in place, so it needs a writable string, and path_ is
  // taken from that string only afterwards. The check is ADD_FAILURE because a constructor can't
  // use the ASSERT macros, which return from the function.
  ScratchAssets() {
    std::string pattern = (fs::temp_directory_path() / "busline-anim-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
    fs::create_directories(path_ / "animations" / "clips");
    fs::create_directories(path_ / "animations" / "controllers");
  }
  // Copying is ruled out because each object deletes its folder when it goes; a copy would remove
  // the files while the other still needs them.
  ScratchAssets(const ScratchAssets&) = delete;
  ScratchAssets& operator=(const ScratchAssets&) = delete;
  // The overload with an error code is used so that a failed removal doesn't throw out of the
  // destructor.
  ~ScratchAssets() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  const fs::path& path() const { return path_; }
  // kind is "clips" or "controllers", and name may hold subfolders: "people/walker" becomes
  // animations/controllers/people/walker.json, with the folder people made on the way. A failed
  // ASSERT_TRUE leaves only this method, so the test itself goes on.
  void write(const std::string& kind, const std::string& name, const std::string& text) const {
    fs::path file = path_ / "animations" / kind / (name + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream out(file);
    out << text;
    ASSERT_TRUE(out.good());
  }

 private:
  fs::path path_;
};

// Every feature a file can hold: two layers, both kinds of parameter, exit
// times, blends, an any-state restart, speeds, a named and an inline clip
// with every property, interpolation, relative curves and axes.
std::shared_ptr<AnimatorController> everything(std::shared_ptr<AnimClip> named) {
  // A relative curve that is further limited to y, so that both ways of narrowing what a curve
  // writes are in the file. axes is set afterwards because curve() has no parameter for it.
  AnimCurve lift =
      curve("Arm", AnimProperty::Position, {{0, {0, 0, 0}}, {0.5f, {0, 2, 0}}}, Interpolation::Smooth, true);
  lift.axes = kAxisY;
  // Gets no assetName, in contrast to the clip passed in. Its length of 1.5 s is given outright
  // and goes beyond the last key at 1 s, so a length worked out from the keys alone would show up
  // as a difference.
  auto inlineClip =
      clip({lift, curve("Arm", AnimProperty::Rotation, {{0, {0, 0, 0}}, {1, {0, 0, 45}}}),
            curve("", AnimProperty::Scale, {{0, {1, 1, 1}}, {0.25f, {2, 2, 2}}}, Interpolation::Step),
            curve("", AnimProperty::ColorAlpha, {{0, {1, 0, 0}}, {1, {0, 0, 0}}}),
            curve("", AnimProperty::TextureOffset, {{0, {0, 0, 0}}, {1, {1, 0.5f, 0}}})},
           true, 1.5f);
  auto c = std::make_shared<AnimatorController>();
  AnimParameter lit = boolean("Lit");
  // With Lit true from the start, "rest" to "slide" waits only for Go, and the second layer can
  // leave "dark" without the test setting anything.
  lit.defaultValue = true;
  c->parameters = {boolean("Go"), lit, trigger("Kick")};
  AnimLayer body;
  body.name = "body";
  // Named here but left out in the second layer, so that both forms are written and read.
  body.defaultState = "rest";
  AnimState slide = state("slide", named);
  slide.speed = 2;
  body.states = {state("rest"), slide, state("kick", inlineClip)};
  // Has no conditions, which is allowed only together with an exit time; one with neither is
  // refused, as the table of broken files shows.
  AnimTransition back = transition("kick", "rest", {});
  back.exitTime = 0.75f;
  AnimTransition kickAgain = transition("any", "kick", {{"Kick", true}}, 0.125f);
  // Lets a second Kick start the state again while it is still playing. Without it, the "any"
  // transition would not lead from "kick" back to "kick".
  kickAgain.canTransitionToSelf = true;
  body.transitions = {transition("rest", "slide", {{"Go", true}, {"Lit", true}}, 0.25f),
                      transition("slide", "rest", {{"Go", false}}), kickAgain, back};
  AnimLayer glow;
  glow.name = "glow";
  // This ramp and the one in "slide" both write the position of the animator's own object, so the
  // two layers also meet on one property.
  glow.states = {state("dark"), state("bright", rampX(1, 3, true))};
  glow.transitions = {transition("dark", "bright", {{"Lit", true}})};
  c->layers = {body, glow};
  // Links the controller before it is used and turns each problem found into a test failure, so a
  // slip in this function isn't taken for a fault in reading or writing.
  for (const ControllerProblem& p : link(*c)) ADD_FAILURE() << problemText(p);
  return c;
}

// The fixture's own engine reads the game's assets. Tests that need files of their own make a
// second engine, reader, and point it at a ScratchAssets folder.
class AnimData : public AnimTest {};

TEST_F(AnimData, WhatIsWrittenReadsBackTheSameAndPlaysTheSame) {
  auto named = rampX(2, 6);
  // Must match the file name used for the clip below, since the controller's file refers to this
  // clip by name.
  named->assetName = "named";
  auto original = everything(named);
  const nlohmann::json written = controllerToJson(*original);

  // Declared before reader, so it is destroyed after it and the folder outlasts the engine that
  // reads from it.
  ScratchAssets folder;
  folder.write("clips", "named", clipToJson(*named).dump(2));
  folder.write("controllers", "everything", written.dump(2));
  Engine reader;
  registerAnimModule(reader, {folder.path().string()});
  std::string error;
  // Loading the controller also has to find clips/named.json, which is why both files are written
  // first.
  auto loaded = reader.assets().get<AnimatorController>("everything", &error);
  ASSERT_TRUE(loaded) << error;
  // One comparison covers everything the writer puts out. A field it forgot would be missing on
  // both sides, and the playback below is there to catch that.
  EXPECT_EQ(controllerToJson(*loaded), written);

  // Both copies driven alike give the same pose at every frame.
  Object* a = engine.createObject("A", &stage->transform());
  Object* b = engine.createObject("B", &stage->transform());
  std::vector<Object*> arms = {child(a, "Arm"), child(b, "Arm")};
  // Starts outside the range 0 to 1 that the alpha curve runs through, so a value of -1 means the
  // binding hasn't been called yet.
  std::vector<float> alphas(2, -1);
  std::vector<Animator*> animators = {animate(a, original), animate(b, loaded)};
  // i is captured by value, as the callback outlives the loop; alphas is captured by reference and
  // outlives the frames run below. The empty path is the one the alpha curve uses.
  for (int i = 0; i < 2; ++i) animators[i]->bindColorAlpha("", [&alphas, i](float v) { alphas[i] = v; });
  // Forty frames of 0.125 s make 5 s, long enough for each parameter change below to play out.
  for (int frame = 0; frame < 40; ++frame) {
    for (Animator* animator : animators) {
      if (frame == 2) animator->setBool("Go", true);
      // Two frames, or 0.25 s, lie between the kicks, so the second comes while "kick" is still
      // playing and tests the restart.
      if (frame == 12 || frame == 14) animator->setTrigger("Kick");
      if (frame == 30) animator->setBool("Go", false);
    }
    runFrames(1);
    SCOPED_TRACE("frame " + std::to_string(frame));
    // Exact equality is meant here and below, for floats too: both animators get the same input in
    // the same frames, so even a tiny difference means the data differs.
    EXPECT_EQ(animators[0]->currentState(0), animators[1]->currentState(0));
    EXPECT_EQ(animators[0]->currentState(1), animators[1]->currentState(1));
    EXPECT_EQ(a->transform().localPosition(), b->transform().localPosition());
    EXPECT_EQ(a->transform().localScale(), b->transform().localScale());
    EXPECT_EQ(arms[0]->transform().localPosition(), arms[1]->transform().localPosition());
    EXPECT_EQ(arms[0]->transform().localRotation(), arms[1]->transform().localRotation());
    EXPECT_EQ(alphas[0], alphas[1]);
  }
  // Guards against a comparison of two animators that never moved: "bright" is reached only by a
  // transition.
  EXPECT_TRUE(animators[0]->isInState("bright"));
}

TEST_F(AnimData, ShippedFilesWriteBackAsTheyRead) {
  // Names of controllers in the game's own assets; each has to be there for the test to pass.
  for (const char* name : {"person", "marker", "gun", "shooter"}) {
    auto c = engine.assets().get<AnimatorController>(name);
    ASSERT_TRUE(c) << name;
    std::vector<LoadError> errors;
    // Resolves the clip names in the JSON through the same assets the controller was first loaded
    // from.
    ClipLookup clips = [this](const std::string& clipName, std::string& error) {
      return engine.assets().get<AnimClip>(clipName, &error);
    };
    // Goes from object to JSON, to a second object and to JSON again. The file's own text isn't
    // compared, so its layout and key order don't matter.
    auto again = controllerFromJson(controllerToJson(*c), name, clips, errors);
    // The list is checked before its first entry is used, as a null result might come without an
    // error.
    ASSERT_TRUE(again) << (errors.empty() ? "" : errors[0].describe());
    EXPECT_EQ(controllerToJson(*again), controllerToJson(*c)) << name;
  }
}

TEST_F(AnimData, BrokenFilesAreRefusedNamingTheFileAndThePlace) {
  // One broken file and what its error must hold. Each text has a single thing wrong, so that the
  // place and the message can be checked exactly.
  struct Case {
    const char* kind;  // "clips" or "controllers"
    const char* text;
    const char* pointer;  // where in the file; empty: the whole file
    const char* says;
  };
  // Misspelt keys and names such as "defualtState" and "wlak" are deliberate. Places count from 0,
  // so /states/1/name is the name of the second state. A state may not be called "any", as
  // transitions use that word for every state, and state names must differ across layers too,
  // which the case with two layers checks.
  const Case cases[] = {
      // Controllers.
      {"controllers", R"({"states": [)", "", "not valid JSON"},
      {"controllers", "[]", "", "expected an object"},
      {"controllers", "{}", "", "at least one layer"},
      {"controllers", R"({"states": [{"name": "a"}], "defualtState": "a"})", "/defualtState", "unknown key"},
      {"controllers", R"({"layers": [], "states": []})", "", "either 'layers'"},
      {"controllers", R"({"states": [{"clip": null}]})", "/states/0", "missing 'name'"},
      {"controllers", R"({"states": [{"name": "a"}, {"name": "a"}]})", "/states/1/name",
       "a second state 'a'"},
      {"controllers", R"({"states": [{"name": "any"}]})", "/states/0/name", "'any'"},
      {"controllers", R"({"states": [{"name": "a", "speed": -1}]})", "/states/0/speed", "0 or more"},
      {"controllers", R"({"defaultState": "b", "states": [{"name": "a"}]})", "/defaultState", "no state 'b'"},
      {"controllers", R"({"parameters": [{"name": "Walk"}], "states": [{"name": "a"}],
          "transitions": [{"from": "a", "to": "wlak", "when": {"Walk": true}}]})",
       "/transitions/0/to", "no state 'wlak'"},
      {"controllers",
       R"({"states": [{"name": "a"}], "transitions": [{"from": "b", "to": "a", "exitTime": 1}]})",
       "/transitions/0/from", "no state 'b'"},
      {"controllers", R"({"parameters": [{"name": "Walk"}], "states": [{"name": "a"}],
          "transitions": [{"from": "any", "to": "a", "when": {"Wlak": true}}]})",
       "/transitions/0/when/Wlak", "no parameter 'Wlak'"},
      {"controllers", R"({"parameters": [{"name": "Walk"}], "states": [{"name": "a"}],
          "transitions": [{"from": "any", "to": "a", "when": {"Walk": 1}}]})",
       "/transitions/0/when/Walk", "expected true or false"},
      {"controllers", R"({"parameters": [{"name": "Hit", "type": "trigger"}], "states": [{"name": "a"}],
          "transitions": [{"from": "any", "to": "a", "when": {"Hit": false}}]})",
       "/transitions/0/when/Hit", "only be waited for as true"},
      {"controllers", R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a"}]})",
       "/transitions/0", "needs a condition or an exit time"},
      {"controllers", R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "exitTime": 1,
          "duration": -0.5}]})",
       "/transitions/0/duration", "0 or more seconds"},
      {"controllers",
       R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "exitTime": -1}]})",
       "/transitions/0/exitTime", "0 or more"},
      {"controllers", R"({"parameters": [{"name": "Speed", "type": "float"}], "states": [{"name": "a"}]})",
       "/parameters/0/type", "unknown parameter type 'float'"},
      {"controllers", R"({"parameters": [{"name": "Go"}, {"name": "Go"}], "states": [{"name": "a"}]})",
       "/parameters/1/name", "a second parameter 'Go'"},
      {"controllers", R"({"parameters": [{"name": "Hit", "type": "trigger", "default": true}],
          "states": [{"name": "a"}]})",
       "/parameters/0/default", "a trigger has no default"},
      {"controllers", R"({"states": [{"name": "a", "clip": "animclip:nope"}]})", "/states/0/clip",
       "assets/animations/clips/nope.json"},
      {"controllers", R"({"states": [{"name": "a", "clip": "clip:horn"}]})", "/states/0/clip",
       "expected \"animclip:NAME\""},
      {"controllers",
       R"({"states": [{"name": "a", "clip": {"curves": [{"property": "colour", "keys": []}]}}]})",
       "/states/0/clip/curves/0/property", "unknown property 'colour'"},
      {"controllers",
       R"({"layers": [{"name": "top", "states": [{"name": "a"}]}, {"states": [{"name": "a"}]}]})",
       "/layers/1/states/0/name", "a second state 'a'"},
      // Clips.
      {"clips", R"({"curves": [{"property": "position", "keys": [{"t": 1, "v": [0, 0, 0]},
          {"t": 0.5, "v": [1, 0, 0]}]}]})",
       "/curves/0/keys/1/t", "must not go backwards"},
      {"clips", R"({"curves": [{"property": "position", "keys": [{"t": 0, "v": [0, 0]}]}]})",
       "/curves/0/keys/0/v", "a list of 3 numbers"},
      {"clips", R"({"curves": [{"property": "alpha", "keys": [{"t": 0, "v": "half"}]}]})",
       "/curves/0/keys/0/v", "expected a number"},
      {"clips", R"({"curves": [{"property": "alpha", "relative": true, "keys": [{"t": 0, "v": 1}]}]})",
       "/curves/0/relative", "only position, rotation and scale"},
      {"clips", R"({"curves": [{"property": "rotation", "axes": "y", "keys": [{"t": 0, "v": [0, 0, 0]}]}]})",
       "/curves/0/axes", "position and scale only"},
      {"clips", R"({"curves": [{"property": "scale", "axes": "w", "keys": [{"t": 0, "v": [1, 1, 1]}]}]})",
       "/curves/0/axes", "\"w\""},
      {"clips",
       R"({"curves": [{"property": "scale", "interpolation": "cubic", "keys": [{"t": 0, "v": [1, 1, 1]}]}]})",
       "/curves/0/interpolation", "unknown interpolation 'cubic'"},
      {"clips", R"({"curves": [{"property": "scale", "keys": [{"t": 0}]}]})", "/curves/0/keys/0",
       "needs a time 't' and a value 'v'"},
      {"clips", R"({"curves": [{"property": "scale"}]})", "/curves/0", "missing 'keys'"},
      {"clips", R"({"curves": [{"property": "scale", "keys": []}]})", "/curves/0/keys", "at least one key"},
      {"clips", R"({"curves": [{"property": "scale", "keys": [{"t": -1, "v": [1, 1, 1]}]}]})",
       "/curves/0/keys/0/t", "0 or more seconds"},
      {"clips", R"({"length": -2, "curves": []})", "/length", "0 or more seconds"},
      {"clips", R"({"curves": [{"path": "A", "property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}]},
          {"path": "A", "property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}]}]})",
       "/curves/1", "a second curve for 'scale' of 'A'"},
      {"clips", R"({"curves": [{"property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}], "weight": 1}]})",
       "/curves/0/weight", "unknown key"},
      {"clips", R"({"generator": "runCycle"})", "/generator", "unknown clip generator 'runCycle'"},
      {"clips", R"({"generator": "walkCycle", "params": {"period": 0}})", "/params", "period"},
      {"clips", R"({"generator": "walkCycle", "params": {"stride": 2}})", "/params/stride", "unknown key"},
      {"clips", R"({"generator": "walkCycle", "curves": []})", "/curves", "unknown key"},
  };
  // One folder and one engine serve all cases; the files are added as the loop goes.
  ScratchAssets folder;
  Engine reader;
  reader.log().setPrintLevel(LogLevel::Error);
  registerAnimModule(reader, {folder.path().string()});
  int index = 0;
  for (const Case& c : cases) {
    // A name of its own for each case, so that no lookup can be answered from an earlier one.
    std::string name = "case" + std::to_string(index++);
    folder.write(c.kind, name, c.text);
    std::string error;
    // The two kinds differ in type, so each needs its own get() call; only whether something came
    // back is kept.
    bool loaded = std::string(c.kind) == "clips"
                      ? reader.assets().get<AnimClip>(name, &error) != nullptr
                      : reader.assets().get<AnimatorController>(name, &error) != nullptr;
    SCOPED_TRACE(std::string(c.kind) + ": " + c.text);
    EXPECT_FALSE(loaded);
    // For the fourth case this gives "assets/animations/controllers/case3.json: /defualtState: ",
    // and with an empty pointer the middle part drops out. The path begins with assets/ even
    // though the files lie in a temp folder.
    std::string where = "assets/animations/" + std::string(c.kind) + "/" + name + ".json" +
                        (*c.pointer ? std::string(": ") + c.pointer : "") + ": ";
    EXPECT_TRUE(contains(error, where)) << "wanted '" << where << "' in: " << error;
    EXPECT_TRUE(contains(error, c.says)) << "wanted '" << c.says << "' in: " << error;
  }
}

TEST_F(AnimData, AssetNamesStayInsideTheFolder) {
  ScratchAssets folder;
  // A name with a subfolder is valid, and this file is also what several of the bad names below
  // would lead to.
  folder.write("controllers", "people/walker", R"({"states": [{"name": "a"}]})");
  Engine reader;
  registerAnimModule(reader, {folder.path().string()});
  std::string error;
  EXPECT_TRUE(reader.assets().get<AnimatorController>("people/walker", &error)) << error;
  // The first name, and those with an empty or a "." part, would reach the file written above if
  // simply joined to the folder. They must therefore fail on the form of the name, not for want of
  // a file.
  for (const char* bad : {"../controllers/people/walker", "/etc/passwd", "people//walker", "people/./walker",
                          "", "a b", "people\\walker"}) {
    // Emptied each time, so that the message of the previous name can't satisfy the check.
    error.clear();
    EXPECT_FALSE(reader.assets().get<AnimatorController>(bad, &error)) << bad;
    EXPECT_TRUE(contains(error, "bad asset name")) << bad << ": " << error;
  }
  // Well formed but without a file: this gets a different error, which gives the path that was
  // tried.
  EXPECT_FALSE(reader.assets().get<AnimClip>("absent", &error));
  EXPECT_TRUE(contains(error, "no file assets/animations/clips/absent.json")) << error;
}

TEST_F(AnimData, AnimatorFieldsReadFromSceneData) {
  // The children carry the names of the limbs that the "person" controller moves. Nothing here
  // sets Walk, so the animator begins in "idle".
  const nlohmann::json node = {
      {"name", "Walker"},
      {"components", {{{"type", "Animator"}, {"controller", "controller:person"}, {"speed", 2}}}},
      {"children",
       {{{"name", "LeftLeg"}}, {{"name", "RightLeg"}}, {{"name", "LeftArm"}}, {{"name", "RightArm"}}}}};
  // Collects the errors of the build; the path given is only a label here, since the node comes
  // from memory.
  LoadContext ctx(engine, "assets/scenes/Test.json");
  Object* walker = data::buildNode(node, &stage->transform(), ctx, "/objects/0", false, nullptr);
  ASSERT_TRUE(walker);
  // The message is put together only when the check fails, so an empty list is never indexed.
  EXPECT_TRUE(ctx.errors().empty()) << ctx.errors()[0].describe();
  auto* a = walker->getComponent<Animator>();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->controller()->assetName, "person");
  EXPECT_FLOAT_EQ(a->speed, 2);
  Object* copy = engine.clone(*walker, &stage->transform());
  auto* copied = copy->getComponent<Animator>();
  ASSERT_TRUE(copied);
  // The clone shares the controller itself, not a copy of it.
  EXPECT_EQ(copied->controller(), a->controller());
  // Only the clone is told to walk. The original staying in "idle" shows that parameters and
  // current states belong to each animator, although the controller is shared.
  copied->setBool("Walk", true);
  runFrames(2);
  EXPECT_TRUE(copied->isInState("walk"));
  EXPECT_TRUE(a->isInState("idle"));

  const nlohmann::json missing = {
      {"name", "Ghost"}, {"components", {{{"type", "Animator"}, {"controller", "controller:nope"}}}}};
  // A fresh context, so that the error found can only come from this node.
  LoadContext bad(engine, "assets/scenes/Test.json");
  data::buildNode(missing, &stage->transform(), bad, "/objects/1", false, nullptr);
  // Has to stop the test on failure, since the next line takes the first entry.
  ASSERT_FALSE(bad.errors().empty());
  EXPECT_TRUE(contains(bad.errors()[0].describe(), "controller:nope")) << bad.errors()[0].describe();
}

}  // namespace
}  // namespace bl::anim_test
