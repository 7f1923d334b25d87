/*
 * Checks how a clip name turns into an AudioClip: from a wav file under the assets folder, from a
 * folder of built sounds, from the synthesizer, or from a clip added in code. It also covers the
 * errors for names that lead nowhere and the "clip:" references that data files use. Tests write
 * their wav files to a temporary folder named after the process id, so parallel runs don't
 * collide.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "audio_test_support.h"
#include "platform/audio/synth.h"
#include "platform/audio/wav_file.h"
#include "platform/core/load_context.h"

namespace bl {
namespace {

namespace fs = std::filesystem;
using namespace audio_test;

// The folder exists before the audio module is registered with its path, and is removed with
// everything in it after each test. Output is silent, so no sound device is needed.
struct ClipAssets : ::testing::Test {
  ClipAssets() {
    folder = fs::temp_directory_path() / ("bl_clips_" + std::to_string(::getpid()));
    fs::create_directories(folder / "sounds" / "ui");
    AudioSettings settings;
    settings.output = AudioSettings::Output::Silent;
    settings.assetsFolder = folder.string();
    registerAudioModule(engine, settings);
  }
  ~ClipAssets() override { fs::remove_all(folder); }
  void writeClip(const std::string& name, std::vector<int16_t> samples) {
    std::string error;
    // A failed ASSERT returns from this helper only; the test that called it is marked failed but
    // carries on.
    ASSERT_TRUE(
        writeWav(folder / "sounds" / (name + ".wav"), *makeClip(name, 8000, 1, std::move(samples)), error));
  }

  fs::path folder;
  Engine engine;
};

TEST_F(ClipAssets, LoadFilesThenBuiltInSounds) {
  writeClip("beep", {1, 2, 3});
  writeClip("ui/blip", {4});
  writeClip("horn", {7, 7});  // a file beats the built-in sound of the same name
  auto beep = engine.assets().get<AudioClip>("beep");
  ASSERT_TRUE(beep);
  EXPECT_EQ(beep->samples(), (std::vector<int16_t>{1, 2, 3}));
  EXPECT_EQ(beep->assetName, "beep");
  EXPECT_EQ(engine.assets().get<AudioClip>("beep"), beep);  // cached
  ASSERT_TRUE(engine.assets().get<AudioClip>("ui/blip"));
  EXPECT_EQ(engine.assets().get<AudioClip>("horn")->samples(), (std::vector<int16_t>{7, 7}));
  auto coin = engine.assets().get<AudioClip>("coin");
  ASSERT_TRUE(coin);
  // No coin.wav was written, so the lookup falls through to the synthesizer and must give the same
  // samples.
  EXPECT_EQ(coin->samples(), synthesizeClip("coin")->samples());
}

// The built-in sounds as the build writes them: read from their folder, and
// only as far as their header until a sound device needs the samples.
TEST(BuiltInSoundFiles, AreReadOnlyWhenSoundIsMade) {
  const fs::path folder = fs::temp_directory_path() / ("bl_built_" + std::to_string(::getpid()));
  fs::create_directories(folder / "built");
  std::string error;
  ASSERT_TRUE(writeWav(folder / "built" / "coin.wav", *makeClip("coin", 8000, 1, {5, 6, 7, 8}), error)) << error;
  struct Case {
    AudioSettings::Output output;
    bool samplesMade;
  };
  // Both passes read the same coin.wav. Only the output differs, so it alone decides whether the
  // samples get loaded.
  for (const Case c : {Case{AudioSettings::Output::Silent, false}, Case{AudioSettings::Output::Loopback, true}}) {
    SCOPED_TRACE(c.samplesMade ? "loopback" : "silent");
    AudioSettings settings;
    settings.output = c.output;
    settings.assetsFolder = folder.string();
    settings.builtSoundsFolder = (folder / "built").string();
    AudioFixture fixture(settings);
    auto coin = fixture.engine.assets().get<AudioClip>("coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->assetName, "coin");
    // The file holds four mono samples. Their count is known from the header while the samples
    // themselves are still unread.
    EXPECT_EQ(coin->frameCount(), 4);
    EXPECT_FALSE(coin->samplesReady());
    fixture.source->clip = coin;
    fixture.source->play();
    EXPECT_TRUE(fixture.source->isPlaying());
    fixture.engine.runFrame(1.0 / 60);
    // One frame after play() the loopback output has needed the samples. The silent source reports
    // that it is playing without having read them.
    EXPECT_EQ(coin->samplesReady(), c.samplesMade);
    // A built-in sound with no built file is made there and then.
    auto horn = fixture.engine.assets().get<AudioClip>("horn");
    ASSERT_TRUE(horn);
    EXPECT_EQ(horn->samples(), synthesizeClip("horn")->samples());
  }
  fs::remove_all(folder);
}

TEST_F(ClipAssets, ClipsAddedInCodeAreFound) {
  engine.assets().add<AudioClip>("tone", sineClip(440, 0.1f));
  ASSERT_TRUE(engine.assets().get<AudioClip>("tone"));
  EXPECT_EQ(engine.assets().get<AudioClip>("tone")->assetName, "tone");
}

TEST_F(ClipAssets, BadClipsAreErrorsThatSayWhatAndWhere) {
  // The RIFF and WAVE marks are there but no fmt chunk follows, so the error has to come from
  // looking for chunks.
  std::ofstream(folder / "sounds" / "broken.wav", std::ios::binary) << "RIFF....WAVEjunk";
  struct Case {
    const char* name;
    std::vector<std::string> mentions;
  };
  // Each error must contain all of its listed texts. Names that climb out of the folder or start
  // at the root are refused as names, not reported as missing files.
  const std::vector<Case> cases{
      {"broken", {"broken.wav", "no fmt chunk"}},
      {"nope", {"clip:nope", "nope.wav", "no built-in sound"}},
      {"../secret", {"'../secret'", "not a clip name"}},
      {"/etc/passwd", {"not a clip name"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(engine.assets().get<AudioClip>(c.name, &error));
    for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
  }
}

TEST_F(ClipAssets, DataFilesNameClipsByKind) {
  const TypeInfo* info = engine.types().find("AudioSource");
  ASSERT_TRUE(info);
  const FieldInfo* field = info->field("clip");
  ASSERT_TRUE(field);
  Object* o = engine.createObject("Bus");
  auto* source = o->addComponent<AudioSource>();
  LoadContext ctx(engine, "scenes/Level.json");
  // Reading resolves the reference to a loaded clip, and writing must give back the same reference
  // text, so a field survives a load and save.
  EXPECT_TRUE(field->read(*source, Json("clip:horn"), ctx));
  ASSERT_TRUE(source->clip);
  EXPECT_EQ(field->write(*source), Json("clip:horn"));
  // A failed read returns false and leaves one error in the context, which must name both the data
  // file and the reference.
  EXPECT_FALSE(field->read(*source, Json("clip:missing"), ctx));
  ASSERT_EQ(ctx.errors().size(), 1u);
  EXPECT_NE(ctx.errors()[0].describe().find("scenes/Level.json"), std::string::npos);
  EXPECT_NE(ctx.errors()[0].describe().find("clip:missing"), std::string::npos);
}

}  // namespace
}  // namespace bl
