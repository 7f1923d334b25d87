#include "platform/ui/raw_image.h"

#include "platform/ui/rect_transform.h"

namespace bl {

void RawImage::draw(UiDrawContext& context) const {
  // No texture draws plain colour, as an image without a sprite does.
  context.rect(rectTransform().rect(), uvRect, drawColor(), texture);
}

void RawImage::describe(TypeBuilder<RawImage>& t) {
  t.inherit<Graphic>().field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect);
}

}  // namespace bl
