#include "content/city/cobble_texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace busline {

namespace {

constexpr int kSize = 64;         // px, square
constexpr int kStonesAcross = 8;  // per tile, each way: setts of a quarter metre
constexpr float kJoint = 0.16f;   // share of a sett's size taken by the joint round it

// A small fixed hash, so every sett gets its own shade and the picture is the same every run.
float shadeOf(int column, int row) {
  uint32_t h = static_cast<uint32_t>(column) * 73856093u ^ static_cast<uint32_t>(row) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffu) / 255.0f;
}

}  // namespace

std::shared_ptr<bl::Texture> makeCobbleTexture() {
  auto texture = bl::Texture::create(kSize, kSize, bl::TextureFormat::RGBA8);
  const float cell = static_cast<float>(kSize) / kStonesAcross;
  for (int y = 0; y < kSize; ++y) {
    const float fy = (static_cast<float>(y) + 0.5f) / cell;
    const int row = static_cast<int>(fy);
    // Every other row is laid half a sett along, as cobbles are.
    const float offset = (row % 2) * 0.5f;
    for (int x = 0; x < kSize; ++x) {
      const float fx = (static_cast<float>(x) + 0.5f) / cell + offset;
      const int column = static_cast<int>(std::floor(fx)) % kStonesAcross;
      // Where the pixel lies inside its sett, -1..1 each way.
      const float u = (fx - std::floor(fx)) * 2 - 1, v = (fy - std::floor(fy)) * 2 - 1;
      const float edge = std::max(std::fabs(u), std::fabs(v));
      const float round = std::sqrt(u * u + v * v) * 0.75f;  // rounded corners
      const float inside = 1 - std::max(edge, round);
      float value;
      if (inside < kJoint) {
        value = 0.45f;  // the sand and grit between the setts
      } else {
        // A domed top: lighter towards the sun-side, the setts' own shades a little apart.
        const float dome = std::min(1.0f, (inside - kJoint) * 4);
        value = 0.78f + 0.14f * dome - 0.06f * (u + v) * dome + 0.12f * (shadeOf(column, row) - 0.5f);
      }
      const auto c = static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
      texture->setPixel(x, y, {c, c, c, 255});
    }
  }
  texture->wrap = bl::TextureWrap::Repeat;
  texture->filter = bl::TextureFilter::Trilinear;
  texture->mipmaps = true;
  return texture;
}

}  // namespace busline
