#pragma once
// A 2D image the renderer samples: pixels kept on the CPU side and uploaded
// when they change, or a render texture that cameras draw into (its pixels
// live on the GPU only). Rows go from the bottom up: pixel (0, 0) is the
// bottom-left corner, as texture coordinates see it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset_library.h"
#include "platform/math/color.h"
#include "platform/render/pixel_size.h"

namespace bl {

enum class TextureFormat { RGBA8, RGB8, Alpha8 };  // Alpha8 samples as white with that alpha (font atlases)
enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };

int bytesPerPixel(TextureFormat format);

class Texture : public Asset {
 public:
  static constexpr const char* kAssetKind = "texture";

  // A texture of the given size filled with transparent black; sizes below 1 become 1.
  static std::shared_ptr<Texture> create(int width, int height, TextureFormat format = TextureFormat::RGBA8);
  static std::shared_ptr<Texture> createRenderTexture(int width, int height);

  int width() const { return size_.width; }
  int height() const { return size_.height; }
  PixelSize size() const { return size_; }
  TextureFormat format() const { return format_; }
  bool isRenderTexture() const { return renderTexture_; }

  // Out-of-range coordinates are ignored on write and read as transparent black.
  void setPixel(int x, int y, Color32 color);
  Color32 getPixel(int x, int y) const;
  void fill(Color32 color);
  // Copies rows of `width` pixels in this texture's format into a rectangle (atlas updates).
  // False when the rectangle does not fit or the data is too short.
  bool setRegion(int x, int y, int width, int height, const uint8_t* data, size_t bytes);
  // Replaces every pixel; false when the byte count does not match the size and format.
  bool setPixels(std::vector<uint8_t> pixels);
  const std::vector<uint8_t>& pixels() const;
  // New size (and format); the pixels are cleared.
  void reset(int width, int height, TextureFormat format);

  // Where the pixels can be had again (their image file): fills a buffer of this size and format,
  // or sets the error. With one, releasePixels() may free the CPU copy, which comes back on the
  // next read. Any change of the pixels forgets the source, as the copy no longer matches it.
  using PixelSource = std::function<bool(std::vector<uint8_t>& pixels, std::string& error)>;
  void setPixelSource(PixelSource source);
  // Frees the CPU copy (once the GPU holds one, or when nothing draws); false when there is no source.
  bool releasePixels();
  bool pixelsResident() const { return !released_; }
  // Why pixels read again from the source are blank (the file went or changed); empty when fine.
  const std::string& problem() const { return problem_; }

  TextureFilter filter = TextureFilter::Bilinear;
  TextureWrap wrap = TextureWrap::Repeat;
  bool mipmaps = false;

  // Bumped by every change of pixels or size.
  uint64_t version() const { return version_; }

 private:
  PixelSize size_;
  TextureFormat format_ = TextureFormat::RGBA8;
  bool renderTexture_ = false;
  // Reads the pixels back from the source after a release, keeping the version: they are the same.
  void restorePixels() const;
  // Before a change: the pixels are there, and the source no longer describes them.
  void detachSource();

  mutable std::vector<uint8_t> pixels_;
  mutable bool released_ = false;
  mutable std::string problem_;
  PixelSource source_;
  uint64_t version_ = 1;
};

}  // namespace bl
