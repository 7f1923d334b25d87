#pragma once
// The cobbled road's look: a small tiling picture of rounded setts in staggered
// rows with dark joints, multiplied by the road's vertex colour. One texture
// lookup per pixel, so it stays cheap on a software renderer.
#include <memory>

#include "platform/render/texture.h"

namespace busline {

inline constexpr float kCobbleTile = 2.0f;  // m of road one repeat of the texture covers

std::shared_ptr<bl::Texture> makeCobbleTexture();

}  // namespace busline
