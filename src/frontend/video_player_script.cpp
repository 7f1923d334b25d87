/*
 * Plays numbered pictures in a loop through sequences that start one another: StartVideo waits and
 * hands over to PlayVideo, which shows one picture and starts itself again for the next. After the
 * last picture ShowText brings the cover back and starts StartVideo once more. Loading runs beside
 * this in GetAnimationFrames and meets the clip only in frameSprites, where a picture that has not
 * arrived is a null slot. onCreate must size that vector before either side indexes it, and
 * playable_ keeps the clip from starting when it was not sized.
 */
#include "frontend/video_player_script.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/raw_image.h"
#include "platform/web/streaming_assets.h"
#include "platform/web/web_system.h"

namespace busline {

namespace {

constexpr const char* kCoverChild = "Bg";
constexpr const char* kFadingPlayerName = "FreeMode";
constexpr const char* kSceneBackground = "SceneBg";
constexpr float kFirstPictureDelay = 1.4f;  // s after a run starts
constexpr float kPictureStep = 0.12f;       // s between pictures
constexpr float kLastPictureHold = 0.5f;    // s before the cover returns
constexpr float kFadeBackDelay = 2.8f;      // s after the cover returns

}  // namespace

void VIdeoPlayerScript::describe(bl::TypeBuilder<VIdeoPlayerScript>& t) {
  t.field("numberOfFrames", &VIdeoPlayerScript::numberOfFrames)
      .field("repeatAfterTime", &VIdeoPlayerScript::repeatAfterTime)
      .field("framePrefix", &VIdeoPlayerScript::framePrefix)
      .readout("animFrameNum", [](const VIdeoPlayerScript& v) { return v.animFrameNum; })
      .readout("framesLoaded", [](const VIdeoPlayerScript& v) {
        int loaded = 0;
        for (const auto& frame : v.frameSprites) loaded += frame ? 1 : 0;
        return loaded;
      });
}

std::string VIdeoPlayerScript::frameAddress(int n) const {
  return streamingAssets_ + "/" + framePrefix + std::to_string(n) + ".png";
}

void VIdeoPlayerScript::onCreate() {
  const std::string where = "VIdeoPlayerScript on '" + object().path() + "'";
  // Without a picture there is nothing to step through: the cover stays.
  if (numberOfFrames < 1 || numberOfFrames > kMaxFrames) {
    engine().log().error(where + ": numberOfFrames is " + std::to_string(numberOfFrames) + ", must be 1 to " +
                         std::to_string(kMaxFrames) + "; only the cover shows");
    // Leaves playable_ false and frameSprites empty, so onFirstFrame starts nothing.
    return;
  }
  // Set before the prefix and web checks: when one of those fails, the clip still runs its cycle
  // over null slots.
  playable_ = true;
  frameSprites.assign(static_cast<size_t>(numberOfFrames), nullptr);
  // A prefix from data must stay inside the streaming assets.
  std::string why;
  // An empty prefix skips the check; the pictures are then named by number alone, such as 1.png.
  if (!framePrefix.empty() && !bl::isSafeStreamingAssetName(framePrefix, why)) {
    engine().log().error(where + ": framePrefix '" + framePrefix + "' " + why + "; no pictures are loaded");
    return;
  }
  bl::WebSystem* web = bl::webSystem(engine());
  if (!web) {
    engine().log().error(where + ": this engine has no web requests; no pictures are loaded");
    return;
  }
  streamingAssets_ = web->streamingAssetsPath();
  startSequence(GetAnimationFrames());
}

void VIdeoPlayerScript::onFirstFrame() {
  if (playable_) startSequence(StartVideo(1));
}

bl::Sequence VIdeoPlayerScript::GetAnimationFrames() {
  for (int n = 1; n <= numberOfFrames; ++n) {
    // Looked up again for each picture, since frames pass between one request and the next.
    bl::WebSystem* web = bl::webSystem(engine());
    if (!web) co_return;
    std::shared_ptr<bl::WebRequest> request = web->getTexture(frameAddress(n));
    while (!request->isDone()) co_await bl::nextFrame();
    if (!request->succeeded()) {
      engine().log().error("VIdeoPlayerScript on '" + object().path() + "': " + request->error());
      co_return;
    }
    // Pictures count from 1 and slots from 0, so picture 1 goes into slot 0.
    frameSprites[static_cast<size_t>(n - 1)] = request->texture();
  }
}

bl::Sequence VIdeoPlayerScript::StartVideo(float delay) {
  co_await bl::waitSeconds(delay);
  if (object().name() == kFadingPlayerName) fadeSceneBg(true);
  startSequence(PlayVideo(kFirstPictureDelay));
}

bl::Sequence VIdeoPlayerScript::PlayVideo(float delay) {
  co_await bl::waitSeconds(delay);
  // Only the first picture of a run takes the cover away, once its longer delay is over.
  if (animFrameNum == 0) setCoverShown(false);
  if (auto* image = object().getComponent<bl::RawImage>())
    image->texture = frameSprites[static_cast<size_t>(animFrameNum)];
  // With numberOfFrames at 3, slots 0 and 1 each start the next step; slot 2 starts ShowText and
  // sets the index back to 0 for the next run.
  if (animFrameNum < numberOfFrames - 1) {
    ++animFrameNum;
    startSequence(PlayVideo(kPictureStep));
  } else {
    startSequence(ShowText(kLastPictureHold));
    animFrameNum = 0;
  }
}

bl::Sequence VIdeoPlayerScript::ShowText(float delay) {
  co_await bl::waitSeconds(delay);
  setCoverShown(true);
  // Started before the wait below, so both delays count from the cover's return: with
  // repeatAfterTime at 3, the background is told to come back at 2.8 s and to fade out again at 3
  // s.
  startSequence(StartVideo(repeatAfterTime));
  co_await bl::waitSeconds(kFadeBackDelay);
  if (object().name() == kFadingPlayerName) fadeSceneBg(false);
}

void VIdeoPlayerScript::setCoverShown(bool shown) {
  if (bl::Transform* cover = object().transform().find(kCoverChild)) cover->object().setActive(shown);
}

void VIdeoPlayerScript::fadeSceneBg(bool fadeOut) {
  bl::Object* background = engine().find(kSceneBackground);
  if (!background) return;
  if (auto* animator = background->getComponent<bl::Animator>()) animator->setBool("FadeOut", fadeOut);
}

}  // namespace busline
