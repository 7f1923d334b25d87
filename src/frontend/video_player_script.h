#pragma once
// A looping clip of numbered pictures on this object's raw image: the cover
// (child "Bg") shows between runs, then the pictures follow about eight a
// second. The pictures come from the streaming assets, loaded one after the
// other while the clip already runs; one that cannot be loaded ends the
// loading, and it and the later ones show nothing. A player named "FreeMode"
// also fades the scene's "SceneBg" out while its pictures run.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/render/texture.h"

namespace busline {

class VIdeoPlayerScript : public bl::Component {
 public:
  static constexpr int kMaxFrames = 2000;  // a clip longer than this is refused, not allocated

  int numberOfFrames = 1;
  float repeatAfterTime = 3;  // s of cover between runs
  std::string framePrefix;    // inside the streaming assets, up to the picture number

  // The address of picture n (1-based).
  std::string frameAddress(int n) const;
  const std::vector<std::shared_ptr<bl::Texture>>& frames() const { return frameSprites; }
  int nextFrameSlot() const { return animFrameNum; }
  bool playable() const { return playable_; }

  void onCreate() override;
  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<VIdeoPlayerScript>& t);

 private:
  bl::Sequence GetAnimationFrames();
  bl::Sequence StartVideo(float delay);
  bl::Sequence PlayVideo(float delay);
  bl::Sequence ShowText(float delay);
  void setCoverShown(bool shown);
  void fadeSceneBg(bool fadeOut);

  std::vector<std::shared_ptr<bl::Texture>> frameSprites;
  int animFrameNum = 0;
  bool playable_ = false;
  std::string streamingAssets_;
};

}  // namespace busline
