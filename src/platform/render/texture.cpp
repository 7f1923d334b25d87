/*
 * Keeps an image's pixels in one tightly packed CPU buffer and lets that buffer be dropped and
 * read back on demand. Reads go through pixels(), which refills a released buffer from the source.
 * Edits to part of the image first call detachSource(), so they work on real pixels and the source
 * is forgotten; reset() and setPixels() replace everything and skip the read. Successful changes
 * raise version_, while a restore leaves it alone. Render textures keep no CPU pixels, so pixel
 * reads and writes turn them away.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace bl {

int bytesPerPixel(TextureFormat format) {
  switch (format) {
    case TextureFormat::RGBA8: return 4;
    case TextureFormat::RGB8: return 3;
    case TextureFormat::Alpha8: return 1;
  }
  return 4;
}

std::shared_ptr<Texture> Texture::create(int width, int height, TextureFormat format) {
  auto t = std::make_shared<Texture>();
  t->reset(width, height, format);
  return t;
}

// Sets the size directly rather than through reset(), which would allocate a CPU buffer before
// renderTexture_ is set.
std::shared_ptr<Texture> Texture::createRenderTexture(int width, int height) {
  auto t = std::make_shared<Texture>();
  t->size_ = {std::max(1, width), std::max(1, height)};
  t->renderTexture_ = true;
  t->wrap = TextureWrap::Clamp;
  return t;
}

const std::vector<uint8_t>& Texture::pixels() const {
  if (released_) restorePixels();
  return pixels_;
}

void Texture::setPixelSource(PixelSource source) {
  // Pixels already released belong to the old source, so they are fetched before it is replaced.
  if (released_) restorePixels();
  source_ = std::move(source);
}

bool Texture::releasePixels() {
  if (!source_ || renderTexture_) return false;
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<uint8_t>().swap(pixels_);
  released_ = true;
  return true;
}

void Texture::restorePixels() const {
  // Cleared before the read, so a failed restore is not tried again on each access; the blank
  // pixels stay until another release or change.
  released_ = false;
  const size_t bytes = static_cast<size_t>(size_.width) * size_.height * bytesPerPixel(format_);
  std::vector<uint8_t> pixels;
  std::string error;
  if (source_(pixels, error) && pixels.size() == bytes) {
    pixels_ = std::move(pixels);
    return;
  }
  problem_ = error.empty() ? "its source no longer gives " + std::to_string(size_.width) + "x" +
                                 std::to_string(size_.height) + " pixels"
                           : error;
  pixels_.assign(bytes, 0);
}

void Texture::detachSource() {
  // Must come before the source is dropped, because restorePixels() calls it.
  if (released_) restorePixels();
  source_ = nullptr;
}

void Texture::reset(int width, int height, TextureFormat format) {
  source_ = nullptr;
  released_ = false;
  size_ = {std::max(1, width), std::max(1, height)};
  format_ = format;
  if (!renderTexture_) {
    pixels_.assign(static_cast<size_t>(size_.width) * size_.height * bytesPerPixel(format), 0);
  }
  ++version_;
}

void Texture::setPixel(int x, int y, Color32 c) {
  if (renderTexture_ || x < 0 || y < 0 || x >= size_.width || y >= size_.height) return;
  detachSource();
  const int bpp = bytesPerPixel(format_);
  uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * size_.width + x) * bpp;
  switch (format_) {
    case TextureFormat::RGBA8: p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a; break;
    case TextureFormat::RGB8: p[0] = c.r, p[1] = c.g, p[2] = c.b; break;
    case TextureFormat::Alpha8: p[0] = c.a; break;
  }
  ++version_;
}

Color32 Texture::getPixel(int x, int y) const {
  if (renderTexture_ || x < 0 || y < 0 || x >= size_.width || y >= size_.height) return {0, 0, 0, 0};
  const int bpp = bytesPerPixel(format_);
  const uint8_t* p = pixels().data() + (static_cast<size_t>(y) * size_.width + x) * bpp;
  switch (format_) {
    case TextureFormat::RGBA8: return {p[0], p[1], p[2], p[3]};
    case TextureFormat::RGB8: return {p[0], p[1], p[2], 255};
    case TextureFormat::Alpha8: return {255, 255, 255, p[0]};
  }
  return {};
}

void Texture::fill(Color32 color) {
  if (renderTexture_) return;
  detachSource();
  const uint8_t rgba[4] = {color.r, color.g, color.b, color.a};
  // Alpha8 takes its one byte from the alpha at index 3; the other formats copy from red onwards.
  const uint8_t* src = format_ == TextureFormat::Alpha8 ? rgba + 3 : rgba;
  const size_t bpp = bytesPerPixel(format_);
  for (size_t i = 0; i < pixels_.size(); i += bpp) std::memcpy(pixels_.data() + i, src, bpp);
  ++version_;
}

bool Texture::setRegion(int x, int y, int width, int height, const uint8_t* data, size_t bytes) {
  if (renderTexture_ || x < 0 || y < 0 || width < 0 || height < 0 || x + width > size_.width ||
      y + height > size_.height) {
    return false;
  }
  const size_t bpp = bytesPerPixel(format_);
  const size_t row = width * bpp;
  if (!data || bytes < row * height) return false;
  detachSource();
  for (int r = 0; r < height; ++r) {
    // Source rows are packed without gaps, while destination rows are a full texture width apart.
    // In an RGBA8 texture 8 pixels wide, a region at (2, 1) starts at byte (1 * 8 + 2) * 4 = 40.
    std::memcpy(pixels_.data() + ((static_cast<size_t>(y) + r) * size_.width + x) * bpp, data + r * row, row);
  }
  ++version_;
  return true;
}

bool Texture::setPixels(std::vector<uint8_t> pixels) {
  if (renderTexture_ || pixels.size() != static_cast<size_t>(size_.width) * size_.height * bytesPerPixel(format_)) {
    return false;
  }
  source_ = nullptr;
  released_ = false;
  pixels_ = std::move(pixels);
  ++version_;
  return true;
}

}  // namespace bl
