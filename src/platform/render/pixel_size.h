#pragma once
// A size in whole pixels (screens, framebuffers, textures).
namespace bl {

struct PixelSize {
  int width = 0;   // px
  int height = 0;  // px
  constexpr bool empty() const { return width <= 0 || height <= 0; }
  constexpr float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};
constexpr bool operator==(PixelSize a, PixelSize b) { return a.width == b.width && a.height == b.height; }
constexpr bool operator!=(PixelSize a, PixelSize b) { return !(a == b); }

}  // namespace bl
