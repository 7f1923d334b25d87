// The sound and music switch buttons of a screen: a small scene with both
// buttons wired to the screen's sound player, clicked the way a tap does.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/input/input_module.h"
#include "platform/render/render_module.h"
#include "platform/tween/tween_module.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_click.h"
#include "platform/ui/ui_module.h"
#include "state/saved_progress.h"
#include "state/sfx.h"
#include "state_test_support.h"

namespace busline {
namespace {


// Both images start with their "on" sprite, so opening the screen has to change a button only when
// its switch is off. The buttons reach the Sfx component by object path and method name, and Sfx
// holds their images to swap the sprites. The helpers below look up "Canvas/...", "Sounds" and the
// two button names, so renaming an object here breaks them.
const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}],
   "children": [
     {"name": "SfxButton",
      "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-200, -40], "sizeDelta": [120, 120]},
      "components": [{"type": "Image", "sprite": "sprite:soundOn"},
                     {"type": "Button", "onClick": [{"target": "@/Sounds", "method": "SfxClicked"}]}]},
     {"name": "MfxButton",
      "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-40, -40], "sizeDelta": [120, 120]},
      "components": [{"type": "Image", "sprite": "sprite:musicOn"},
                     {"type": "Button", "onClick": [{"target": "@/Sounds", "method": "MfxClicked"}]}]}]},
  {"name": "Sounds",
   "components": [{"type": "AudioSource", "playOnAwake": false},
                  {"type": "Sfx", "sfxBtn": "@/Canvas/SfxButton:Image", "mfxBtn": "@/Canvas/MfxButton:Image",
                   "sfxEnabled": "sprite:soundOn", "sfxDisabled": "sprite:soundOff",
                   "mfxEnabled": "sprite:musicOn", "mfxDisabled": "sprite:musicOff",
                   "buttonSound": "clip:click", "playBgMusic": true}]}
]})";

// Loads the screen through the real scene loader instead of building it in code, so the JSON
// references and the button wiring are tested too. The modules and the Sfx type are registered
// before any scene loads, because the scene names their component types.
class SfxSwitchesTest : public test::StateTest {
 protected:
  SfxSwitchesTest() {
    bl::registerInputModule(engine);
    bl::registerTweenModule(engine);
    bl::AudioSettings silent;
    // No sound comes out, yet sources still report isPlaying and oneShotCount, which the tests
    // read.
    silent.output = bl::AudioSettings::Output::Silent;
    bl::registerAudioModule(engine, silent);
    bl::RenderSettings render;
    // Equal to the canvas reference resolution, so the scene's sizes are screen pixels. The sound
    // button then spans x 1600 to 1720 and the music button 1760 to 1880, with no overlap that
    // could send a click to the wrong one.
    render.screenSize = {1920, 1080};
    bl::registerRenderModule(engine, render);
    bl::registerUiModule(engine);
    engine.types().add<Sfx>("Sfx");
    engine.addAssetFolder(BUSLINE_ASSETS_DIR);
    const auto scenes = folder.path() / "scenes";
    std::filesystem::create_directories(scenes);
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before the scene is loaded.
    std::ofstream(scenes / "SfxSwitches.json") << kScene;
    engine.scenes().addFolder(scenes);
  }

  // Opens the screen with the switches stored as given (nullopt: absent).
  void open(std::optional<int> sfx, std::optional<int> mfx) {
    // The values must be stored before the load, because Sfx reads them as the screen opens.
    SavedProgress progress(engine);
    if (sfx) progress.setSfx(*sfx);
    if (mfx) progress.setMfx(*mfx);
    ASSERT_TRUE(engine.scenes().loadSceneNow("SfxSwitches"));
    engine.runFrame(test::kSoundFrame);
  }
  bl::Object& button(const char* name) { return *engine.find(std::string("Canvas/") + name); }
  std::shared_ptr<bl::Sprite> shown(const char* name) {
    return button(name).getComponent<bl::Image>()->sprite;
  }
  // The tests compare sprites by pointer. That works because the asset store gives the same object
  // for a name as the one the scene was given.
  std::shared_ptr<bl::Sprite> sprite(const char* name) { return engine.assets().get<bl::Sprite>(name); }
  void click(const char* name) {
    ASSERT_TRUE(bl::clickObject(engine, button(name))) << name;
    engine.runFrame(test::kSoundFrame);
  }
  bl::AudioSource& clickSource() { return *engine.find("Sounds")->getComponent<bl::AudioSource>(); }
  // The scene has no "Music" object: Sfx provides it when the screen opens, even with the music
  // switched off, so the lookup succeeds in every case here.
  bool musicPlaying() { return engine.find("Music")->getComponent<bl::AudioSource>()->isPlaying(); }
};

// Only a switch stored as off changes its button; the on look is the scene's own.
TEST_F(SfxSwitchesTest, OpeningShowsTheOffLookOfEachSwitchThatIsOff) {
  struct Case {
    const char* what;
    std::optional<int> sfx, mfx;
    const char *sfxLook, *mfxLook;
    bool music;
  };
  // The stored values run against intuition: 0 or absent means on, 1 means off.
  const Case cases[] = {
      {"nothing stored", {}, {}, "soundOn", "musicOn", true},
      {"both on", 0, 0, "soundOn", "musicOn", true},
      {"effects off", 1, 0, "soundOff", "musicOn", true},
      {"music off", 0, 1, "soundOn", "musicOff", false},
      {"both off", 1, 1, "soundOff", "musicOff", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed because open() leaves an absent switch untouched, so a value from the case before
    // would leak in. The music object is not reset: "music off" follows a case that left it
    // playing, so opening the screen must also stop it.
    store().deleteAll();
    open(c.sfx, c.mfx);
    EXPECT_EQ(shown("SfxButton"), sprite(c.sfxLook));
    EXPECT_EQ(shown("MfxButton"), sprite(c.mfxLook));
    EXPECT_EQ(musicPlaying(), c.music);
  }
  EXPECT_EQ(errorCount(), 0);
}

// The click sound obeys the value after the flip: going from 0 to 1 is silent, going from 1 to 0
// is heard.
TEST_F(SfxSwitchesTest, TheSoundButtonFlipsTheKeyAndItsLookAndClicksOnlyWhenTurningOn) {
  open({}, {});
  ASSERT_EQ(shown("SfxButton"), sprite("soundOn"));
  click("SfxButton");
  EXPECT_EQ(SavedProgress(engine).sfx(), 1);
  EXPECT_EQ(shown("SfxButton"), sprite("soundOff"));
  EXPECT_EQ(clickSource().oneShotCount(), 0) << "turning sound off is silent";

  click("SfxButton");
  EXPECT_EQ(SavedProgress(engine).sfx(), 0);
  EXPECT_EQ(shown("SfxButton"), sprite("soundOn"));
  EXPECT_EQ(clickSource().oneShotCount(), 1) << "the click tells that sound is back";
  EXPECT_EQ(shown("MfxButton"), sprite("musicOn")) << "the other switch is left alone";
  EXPECT_EQ(errorCount(), 0);
}

// Starts with nothing stored, so the first click must write 1 although the key was absent, and the
// second brings it back to 0.
TEST_F(SfxSwitchesTest, TheMusicButtonFlipsTheKeyAndItsLookAndStopsOrStartsTheMusic) {
  open({}, {});
  ASSERT_TRUE(musicPlaying());
  click("MfxButton");
  EXPECT_EQ(SavedProgress(engine).mfx(), 1);
  EXPECT_EQ(shown("MfxButton"), sprite("musicOff"));
  EXPECT_FALSE(musicPlaying());

  click("MfxButton");
  EXPECT_EQ(SavedProgress(engine).mfx(), 0);
  EXPECT_EQ(shown("MfxButton"), sprite("musicOn"));
  EXPECT_TRUE(musicPlaying());
  EXPECT_EQ(shown("SfxButton"), sprite("soundOn"));
  EXPECT_EQ(SavedProgress(engine).sfx(), 0);
  EXPECT_EQ(errorCount(), 0);
}

}  // namespace
}  // namespace busline
