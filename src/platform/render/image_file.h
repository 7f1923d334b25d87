#pragma once
// PNG and JPEG images to and from textures, in memory and on disk.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace bl {

enum class ImageFileFormat { Png, Jpeg };

// Empty with `error` set when the texture has no CPU pixels (a render texture).
std::vector<uint8_t> encodeImage(const Texture& texture, ImageFileFormat format, int jpegQuality,
                                 std::string& error);
// RGBA8 (or RGB8 for images without alpha); nullptr with `error` set for data that is not an image.
std::shared_ptr<Texture> decodeImage(const uint8_t* data, size_t size, std::string& error);

// The file is replaced; false with `error` naming the path when it cannot be written.
bool writeImageFile(const Texture& texture, const std::string& path, ImageFileFormat format, int jpegQuality,
                    std::string& error);
std::shared_ptr<Texture> loadImageFile(const std::string& path, std::string& error);

}  // namespace bl
