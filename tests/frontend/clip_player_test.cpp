/*
 * Plays numbered PNG pictures from a scratch streaming folder through the clip player and follows
 * what its raw image shows. Each picture carries its own number in its red channel, so a test can
 * read back which one is on screen. The cover, a child of the player, hides the clip while it
 * loads and returns after the run. The tests step the engine frame by frame and note the changes,
 * covering the normal timeline, a gap in the pictures and refused settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/frontend_fixture.h"
#include "frontend/video_player_script.h"
#include "platform/anim/anim_module.h"
#include "platform/anim/animator.h"
#include "platform/render/image_file.h"
#include "platform/ui/raw_image.h"

namespace busline {
namespace {

using test::FrontendFixture;

// Pictures 1 ... count of a clip "Clip/frame<n>.png" in a scratch streaming folder, except `skip`.
void clipWriteFrames(FrontendFixture& f, int count, int skip = 0) {
  std::filesystem::create_directories(f.folder.path() / "Clip");
  for (int n = 1; n <= count; ++n) {
    if (n == skip) continue;
    auto picture = bl::Texture::create(2, 2);
    // Red is ten times the number, so picture 7 is stored as 70 and read back as 70 / 10 = 7. It
    // has to fit in 8 bits, which allows 25 pictures at most; number 26 would wrap to 4.
    picture->fill({static_cast<uint8_t>(n * 10), 0, 0, 255});
    std::string error;
    // A failed assertion leaves only this helper, and the calling test carries on.
    ASSERT_TRUE(bl::writeImageFile(
        *picture, (f.folder.path() / "Clip" / ("frame" + std::to_string(n) + ".png")).string(),
        bl::ImageFileFormat::Png, 90, error))
        << error;
  }
  // The prefix "Clip/frame" is relative to this folder, and the player adds the number and ".png".
  f.engine.system<bl::WebSystem>()->setStreamingAssetsPath(f.folder.path().string());
}

struct ClipPlayer {
  VIdeoPlayerScript* player = nullptr;
  bl::RawImage* image = nullptr;
  bl::Object* cover = nullptr;
};

// Made inactive so that its fields are set before it is created.
ClipPlayer clipMakePlayer(FrontendFixture& f, const std::string& name, int frames,
                          const std::string& prefix) {
  ClipPlayer c;
  bl::Object* o = f.engine.createObject(name, nullptr, false);
  c.image = o->addComponent<bl::RawImage>();
  // The cover's active flag is what the tests watch to see whether the clip is in view.
  c.cover = f.engine.createObject("Bg", &o->transform());
  c.player = o->addComponent<VIdeoPlayerScript>();
  c.player->numberOfFrames = frames;
  c.player->repeatAfterTime = 3;
  c.player->framePrefix = prefix;
  o->setActive(true);
  return c;
}

// The picture the raw image shows: 1 ... n, 0 for none.
int clipShownPicture(const ClipPlayer& c) {
  if (!c.image->texture) return 0;
  return c.image->texture->getPixel(0, 0).r / 10;
}

TEST(ClipPlayerTest, TenPicturesRunOnTheirTimelineAndOnlyFreeModeFadesTheSceneBackdrop) {
  struct Case {
    const char* name;
    bool fades;
  };
  // The case name becomes the player object's name, and that name alone decides whether the
  // backdrop fades.
  for (const Case& c : {Case{"FreeMode", true}, Case{"EasyClip", false}}) {
    SCOPED_TRACE(c.name);
    FrontendFixture f;
    bl::registerAnimModule(f.engine, {BUSLINE_ASSETS_DIR});
    clipWriteFrames(f, 10);
    bl::Object* backdrop = f.engine.createObject("SceneBg");
    auto* fade = backdrop->addComponent<bl::Animator>();
    fade->setController(f.engine.assets().get<bl::AnimatorController>("marker"));
    ClipPlayer clip = clipMakePlayer(f, c.name, 10, "Clip/frame");

    // -1 means not seen yet. Each time is stored once, so a later repeat of the clip can't
    // overwrite it.
    double firstShown = -1, lastShown = -1, coverBack = -1, fadeOn = -1, fadeOff = -1;
    bool coverWasHidden = false, wasFading = false;
    // Fine frames: every wait ends on the first frame past it, and nine of them add up.
    constexpr double kFrame = 1.0 / 500;
    // The last event is due at 1 + 1.4 + 1.08 + 3.3 = 6.78 s, so 7.2 s covers the whole timeline.
    for (double t = 0; t < 7.2; t += kFrame) {
      f.engine.runFrame(kFrame);
      const int shown = clipShownPicture(clip);
      if (shown == 1 && firstShown < 0) firstShown = t;
      if (shown == 10 && lastShown < 0) lastShown = t;
      if (!clip.cover->activeSelf()) coverWasHidden = true;
      // The cover starts out active, so it counts as back only after it has been hidden.
      if (coverWasHidden && clip.cover->activeSelf() && coverBack < 0) coverBack = t;
      const bool fading = fade->getBool("FadeOut");
      if (fading && !wasFading && fadeOn < 0) fadeOn = t;
      if (!fading && wasFading && fadeOff < 0) fadeOff = t;
      wasFading = fading;
    }
    // Each wait can overshoot by up to one frame of 0.002 s. Nine steps add up to 0.018 s, which
    // still fits in this tolerance.
    constexpr double kFrames = 0.02;
    EXPECT_NEAR(firstShown, 2.4, kFrames) << "1 s of cover, then 1.4 s";
    EXPECT_NEAR(lastShown - firstShown, 1.08, kFrames) << "nine steps of 0.12 s";
    EXPECT_NEAR(coverBack - lastShown, 0.5, kFrames);
    EXPECT_EQ(clip.player->nextFrameSlot(), 0) << "the next run starts from the first picture";
    if (c.fades) {
      EXPECT_NEAR(fadeOn, 1.0, kFrames) << "as the run starts";
      EXPECT_NEAR(fadeOff - lastShown, 3.3, kFrames);
    } else {
      EXPECT_LT(fadeOn, 0) << "another player leaves the backdrop alone";
    }
    EXPECT_EQ(f.errors(), 0);
  }
}

TEST(ClipPlayerTest, AMissingPictureEndsTheLoadingAndLeavesItAndTheLaterOnesEmpty) {
  FrontendFixture f;
  // Pictures 4 and 5 do exist on disk, so their empty slots show that loading stopped and not that
  // files were missing.
  clipWriteFrames(f, 5, 3);
  ClipPlayer clip = clipMakePlayer(f, "Clip", 5, "Clip/frame");
  std::vector<int> seen;
  for (double t = 0; t < 3.5; t += test::kLevelFrame) {
    f.run(test::kLevelFrame);
    const int shown = clipShownPicture(clip);
    // Only changes are noted, and only while the cover is off, so the empty image before the run
    // adds no leading 0.
    if (!clip.cover->activeSelf() && (seen.empty() || seen.back() != shown)) seen.push_back(shown);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0})) << "pictures 1 and 2 play, then nothing";
  const auto& frames = clip.player->frames();
  // The list keeps one slot for each requested picture, loaded or not. Slots count from 0:
  // frames[2] is picture 3.
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_TRUE(frames[1]);
  EXPECT_FALSE(frames[2]);
  EXPECT_FALSE(frames[3]) << "loading stopped at the missing one";
  EXPECT_TRUE(f.loggedError("frame3.png"));
  EXPECT_TRUE(clip.cover->activeSelf()) << "the cover is back after the run";
}

TEST(ClipPlayerTest, BadClipDataIsRefusedWithAnErrorAndTheCoverStays) {
  struct Case {
    int frames;
    const char* prefix;
    const char* errorPart;
    bool coverOnly;  // the run never starts
  };
  // A bad count stops the run before it starts, so the cover never goes. A bad prefix stops only
  // the loading: the run still takes place, with nothing to show.
  const std::vector<Case> cases = {
      {0, "Clip/frame", "numberOfFrames is 0", true},
      {-4, "Clip/frame", "numberOfFrames is -4", true},
      {VIdeoPlayerScript::kMaxFrames + 1, "Clip/frame", "must be 1 to", true},
      {3, "/etc/frame", "is an absolute path", false},
      {3, "../frame", "'..'", false},
      {3, "Clip/../../frame", "'..'", false},
      {3, "https://example.com/frame", "':'", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames) + " " + c.prefix);
    FrontendFixture f;
    // Three good pictures are in place, so an empty image comes from the refusal and not from an
    // empty folder.
    clipWriteFrames(f, 3);
    ClipPlayer clip = clipMakePlayer(f, "Clip", c.frames, c.prefix);
    bool coverEverHidden = false;
    // Three pictures would be over after 2.4 + 0.24 + 0.5 = 3.14 s, so 4 s is long enough to see
    // the cover go if it is going to.
    for (double t = 0; t < 4; t += test::kLevelFrame) {
      f.run(test::kLevelFrame);
      coverEverHidden = coverEverHidden || !clip.cover->activeSelf();
    }
    EXPECT_TRUE(f.loggedError(c.errorPart));
    EXPECT_EQ(f.errors(), 1) << "said once";
    EXPECT_EQ(coverEverHidden, !c.coverOnly);
    EXPECT_EQ(clipShownPicture(clip), 0) << "nothing outside the streaming assets is read";
    EXPECT_EQ(f.engine.system<bl::WebSystem>()->pendingRequests(), 0u);
  }
}

}  // namespace
}  // namespace busline
