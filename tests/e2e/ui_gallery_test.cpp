// The UI gallery scene end to end: scripted clicks and pointers drive each
// widget, the gallery shows the whole sprite atlas, and a run without the
// atlas still works.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "e2e/run_executable.h"
#include "e2e/script_lines.h"
#include "platform/ui/sprite_library.h"

namespace {

using nlohmann::json;

// Headless runs have a 1280 x 720 screen: the 1920 x 1080 canvas at 2/3.
std::string at(float canvasX, float canvasY) {
  std::ostringstream s;
  s << "\"x\": " << canvasX * 2 / 3 << ", \"y\": " << canvasY * 2 / 3;
  return s.str();
}

// A pointer at a canvas position.
std::string canvasPointer(double t, const char* phase, float canvasX, float canvasY) {
  return e2e::line(t, std::string("\"do\": \"pointer\", \"phase\": \"") + phase + "\", " + at(canvasX, canvasY));
}

using e2e::click;
using e2e::sample;

json runGallery(const std::string& scriptName, const std::string& script, int status) {
  const std::string file = e2e::tempPath(scriptName);
  e2e::writeFile(file, script);
  auto r = e2e::runBusline({"--headless", "--scene", "UiGallery", "--script", file, "--data-dir",
                            e2e::tempPath("data"), "--report", "-"});
  EXPECT_EQ(r.status, status) << r.err;
  try {
    return json::parse(r.out);
  } catch (const json::parse_error& e) {
    ADD_FAILURE() << "no report: " << e.what() << "\n" << r.out << r.err;
    return json::object();
  }
}

TEST(UiGallery, ScriptedClicksAndPointersWorkEachWidget) {
  // Where things are, in canvas units from the bottom-left (see UiGallery.json):
  // the slider's handle runs from x 1340 to 1700 at y 682; the steering wheel's
  // middle is at (1405, 535); the mask's window spans x 52 to 376 and holds a
  // strip of level icons at y 214, level 3 from x 312 to 422, level 4 from 432.
  std::string script;
  script += sample(0.2, "Canvas/Texts/Coins", "Text", "text");
  script += sample(0.2, "Canvas/Texts/Distance", "Text", "text");
  script += click(0.5, "Canvas/Controls/Click Button");
  script += click(0.6, "Canvas/Controls/Click Button");
  script += click(0.7, "Canvas/Controls/Disabled Button");  // refused: not interactable
  script += sample(0.8, "Canvas/Controls/Clicks", "Text", "text");
  script += canvasPointer(1.0, "down", 1340 + 360 * 0.25f, 682);
  script += sample(1.05, "Canvas/Controls/Volume", "Slider", "value");
  script += canvasPointer(1.1, "drag", 1340 + 360 * 0.9f, 682);
  script += sample(1.2, "Canvas/Controls/Volume Value", "Text", "text");
  script += canvasPointer(1.3, "drag", 1860, 682);  // past the end
  script += canvasPointer(1.4, "up", 1860, 682);
  script += sample(1.5, "Canvas/Controls/Volume", "Slider", "value");
  script += canvasPointer(2.0, "down", 1405, 535);
  script += sample(2.05, "Canvas/Controls/Wheel Readout", "Text", "text");
  script += canvasPointer(2.1, "drag", 1425, 555);
  script += canvasPointer(2.2, "drag", 1440, 570);
  script += sample(2.3, "Canvas/Controls/Wheel Readout", "Text", "text");
  script += canvasPointer(2.4, "up", 1440, 570);
  script += sample(2.5, "Canvas/Controls/Wheel Readout", "Text", "text");
  script += canvasPointer(3.0, "down", 340, 214);  // level 3, inside the window
  script += canvasPointer(3.1, "up", 340, 214);
  script += canvasPointer(3.2, "down", 400, 214);  // level 3 again, past the window's edge
  script += canvasPointer(3.3, "up", 400, 214);
  script += canvasPointer(3.4, "down", 487, 214);  // level 4, wholly outside
  script += canvasPointer(3.5, "up", 487, 214);
  script += sample(3.6, "Canvas/Mask Panel/Mask Taps", "UiDemoCounter", "count");
  script += click(4.0, "Canvas/Controls/Spin Button");
  script += sample(4.1, "Spinner", "DemoSpinner", "speed");
  script += "{\"t\": 4.2, \"do\": \"quit\"}\n";
  // The disabled button's refusal is the run's one error.
  const json report = runGallery("gallery.jsonl", script, 1);
  EXPECT_EQ(report["scene"], "UiGallery");
  const std::vector<json> expected = {
      "Coins: 1,234,567", "Metres: 7,500",  // "{0:#,##0}" and "n0"
      "Clicks: 2",
      25, "90", 100,                        // the slider follows the drag and stops at its end
      "down 1", "drag 3", "up 4",
      1,                                    // only the tap inside the mask counts
      -60,                                  // the cube turns the other way
  };
  ASSERT_EQ(report["samples"].size(), expected.size()) << report.dump(2);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(report["samples"][i]["value"], expected[i]) << report["samples"][i].dump();
  }
  ASSERT_EQ(report["errors"].size(), 1u) << report["errors"].dump(2);
  EXPECT_NE(report["errors"][0].get<std::string>().find("Disabled Button' cannot be clicked"), std::string::npos)
      << report["errors"][0];
}

void collectSprites(const json& node, std::set<std::string>& out) {
  for (const json& c : node.value("components", json::array())) {
    const std::string sprite = c.value("sprite", "");
    if (sprite.starts_with("sprite:")) out.insert(sprite.substr(7));
  }
  for (const json& child : node.value("children", json::array())) collectSprites(child, out);
}

const json* findNode(const json& nodes, const std::string& name) {
  for (const json& n : nodes) {
    if (n.value("name", "") == name) return &n;
    if (!n.contains("children")) continue;
    if (const json* found = findNode(n["children"], name)) return found;
  }
  return nullptr;
}

TEST(UiGallery, ShowsEverySpriteOfTheAtlas) {
  std::ifstream in(std::string(BUSLINE_ASSETS_DIR) + "/scenes/UiGallery.json");
  ASSERT_TRUE(in);
  const json scene = json::parse(in, nullptr, true, true);
  const json* atlas = findNode(scene["objects"], "Atlas");
  ASSERT_NE(atlas, nullptr);
  std::set<std::string> shown;
  collectSprites(*atlas, shown);
  const std::vector<std::string> names = bl::builtinSpriteNames();
  ASSERT_FALSE(names.empty()) << "no atlas in " << bl::spriteAtlasFolder();
  EXPECT_EQ(shown, std::set<std::string>(names.begin(), names.end()));
}

TEST(UiGallery, RunsWithOneErrorAndPlainSpritesWhenTheAtlasIsMissing) {
  const std::string nowhere = e2e::tempPath("no-sprites-here");
  ::setenv("BUSLINE_SPRITES", nowhere.c_str(), 1);
  const json report = runGallery("no-atlas.jsonl", click(0.5, "Canvas/Controls/Click Button") +
                                                       sample(0.6, "Canvas/Controls/Clicks", "UiDemoCounter", "count") +
                                                       "{\"t\": 1, \"do\": \"quit\"}\n",
                                     1);
  ::unsetenv("BUSLINE_SPRITES");
  ASSERT_EQ(report["errors"].size(), 1u) << report["errors"].dump(2);
  const std::string error = report["errors"][0];
  EXPECT_NE(error.find(nowhere + "/atlas.json"), std::string::npos) << error;
  ASSERT_EQ(report["samples"].size(), 1u);
  EXPECT_EQ(report["samples"][0]["value"], 1);
}

}  // namespace
