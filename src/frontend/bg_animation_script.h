#pragma once
// The menus' living backdrop: the panning slideshow over two stacked
// pictures, each given a random one of `bgImages`. It needs two pictures and
// two children: with fewer it logs once and leaves the backdrop still.
#include <memory>
#include <vector>

#include "frontend/panning_slideshow.h"
#include "platform/core/type_registry.h"
#include "platform/ui/sprite.h"

namespace busline {

class BGAnimationScript : public PanningSlideshow {
 public:
  std::vector<std::shared_ptr<bl::Sprite>> bgImages;  // at least 2

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<BGAnimationScript>& t);

 protected:
  void loadPicture(bl::Object& picture, bool firstRun) override;
  void tintWhite(bl::Object& picture) override;

 private:
  std::shared_ptr<bl::Sprite> GetBg();

  int bgNum = 0;
};

}  // namespace busline
