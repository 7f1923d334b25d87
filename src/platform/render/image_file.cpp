#include "platform/render/image_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace bl {

namespace {

// Largest image decoded: 16 million pixels (64 MB as RGBA), beyond any texture the game ships.
constexpr long long kMaxImagePixels = 16LL * 1024 * 1024;

// stb_image grows its buffer to each PNG chunk's stated length before it reads the chunk, so a
// few bytes claiming a gigabyte would allocate one: every chunk must fit in the file.
bool pngChunksFit(const uint8_t* data, size_t size) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 8 || !std::equal(signature, signature + 8, data)) return true;  // not a PNG
  size_t pos = 8;
  while (pos + 8 <= size) {
    size_t length = (static_cast<size_t>(data[pos]) << 24) | (static_cast<size_t>(data[pos + 1]) << 16) |
                    (static_cast<size_t>(data[pos + 2]) << 8) | data[pos + 3];
    if (length > size - pos - 8) return false;
    pos += 12 + length;  // length, type, data, CRC
  }
  return true;
}

// The stb_image of Debian 12 writes past its table when a JPEG's Huffman table claims more than
// 256 codes; such files are refused here before it sees them. Every FF C4 pair is taken for a
// table marker: a valid file has that pair nowhere else (0xFF in coded data is followed by 0x00),
// and a broken one cannot then hide a table from this check however its segments are read.
bool jpegHuffmanTablesFit(const uint8_t* data, size_t size) {
  // A JPEG starts with FF D8, after any number of FF fill bytes.
  size_t start = 0;
  while (start < size && data[start] == 0xFF) ++start;
  if (start == 0 || start >= size || data[start] != 0xD8) return true;
  for (size_t pos = start + 1; pos + 1 < size; ++pos) {
    if (data[pos] != 0xFF || data[pos + 1] != 0xC4) continue;
    size_t length = pos + 3 < size ? (static_cast<size_t>(data[pos + 2]) << 8) | data[pos + 3] : 0;
    size_t end = pos + 2 + length;
    // Read as the decoder does: a table wherever the segment has bytes left, zeros past the end.
    for (size_t table = pos + 4; table < end && table < size;) {
      size_t codes = 0;
      for (size_t i = table + 1; i <= table + 16 && i < size; ++i) codes += data[i];
      if (codes > 256) return false;
      table += 17 + codes;
    }
  }
  return true;
}

void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// Image files list rows from the top; textures from the bottom.
std::vector<uint8_t> flippedRows(const uint8_t* pixels, int width, int height, int bpp) {
  const size_t row = static_cast<size_t>(width) * bpp;
  std::vector<uint8_t> out(row * height);
  for (int y = 0; y < height; ++y) {
    std::memcpy(out.data() + row * (height - 1 - y), pixels + row * y, row);
  }
  return out;
}

}  // namespace

std::vector<uint8_t> encodeImage(const Texture& texture, ImageFileFormat format, int jpegQuality,
                                 std::string& error) {
  std::vector<uint8_t> out;
  if (texture.isRenderTexture()) {
    error = "a render texture has no pixels to encode; read it back first";
    return out;
  }
  int bpp = bytesPerPixel(texture.format());
  std::vector<uint8_t> rows = flippedRows(texture.pixels().data(), texture.width(), texture.height(), bpp);
  if (texture.format() == TextureFormat::Alpha8) {
    // Stored as white with alpha; written as grey-and-alpha so the file looks like what is drawn.
    std::vector<uint8_t> ga(rows.size() * 2);
    for (size_t i = 0; i < rows.size(); ++i) ga[2 * i] = 255, ga[2 * i + 1] = rows[i];
    rows = std::move(ga);
    bpp = 2;
  }
  int ok = 0;
  if (format == ImageFileFormat::Png) {
    ok = stbi_write_png_to_func(appendBytes, &out, texture.width(), texture.height(), bpp, rows.data(),
                                texture.width() * bpp);
  } else {
    ok = stbi_write_jpg_to_func(appendBytes, &out, texture.width(), texture.height(), bpp, rows.data(),
                                std::clamp(jpegQuality, 1, 100));
  }
  if (!ok) {
    error = format == ImageFileFormat::Png ? "PNG encoding failed" : "JPEG encoding failed";
    out.clear();
  }
  return out;
}

namespace {

struct DecodedImage {
  int width = 0, height = 0;
  bool alpha = false;
  std::vector<uint8_t> pixels;  // rows from the bottom up, RGBA8 or RGB8
};

bool decodePixels(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
  if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
    error = "no image data";
    return false;
  }
  if (!jpegHuffmanTablesFit(data, size)) {
    error = "not a readable image (a JPEG Huffman table with more than 256 codes)";
    return false;
  }
  if (!pngChunksFit(data, size)) {
    error = "not a readable image (a PNG chunk longer than the file)";
    return false;
  }
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels)) {
    error = std::string("not a readable image (") + stbi_failure_reason() + ")";
    return false;
  }
  if (static_cast<long long>(w) * h > kMaxImagePixels) {
    error = "image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is larger than " +
            std::to_string(kMaxImagePixels) + " pixels";
    return false;
  }
  const bool alpha = channels == 2 || channels == 4;
  const int want = alpha ? 4 : 3;
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, want);
  if (!pixels) {
    error = std::string("image could not be decoded (") + stbi_failure_reason() + ")";
    return false;
  }
  // Flipped straight out of the decoder's buffer: a big atlas is not copied once more on the way.
  out.pixels = flippedRows(pixels, w, h, want);
  stbi_image_free(pixels);
  out.width = w;
  out.height = h;
  out.alpha = alpha;
  return true;
}

bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "image file '" + path + "' cannot be opened: " + std::strerror(errno);
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

std::shared_ptr<Texture> decodeImage(const uint8_t* data, size_t size, std::string& error) {
  DecodedImage image;
  if (!decodePixels(data, size, image, error)) return nullptr;
  auto texture =
      Texture::create(image.width, image.height, image.alpha ? TextureFormat::RGBA8 : TextureFormat::RGB8);
  texture->setPixels(std::move(image.pixels));
  return texture;
}

bool writeImageFile(const Texture& texture, const std::string& path, ImageFileFormat format, int jpegQuality,
                    std::string& error) {
  std::string encodeError;
  std::vector<uint8_t> bytes = encodeImage(texture, format, jpegQuality, encodeError);
  if (bytes.empty()) {
    error = "cannot write image '" + path + "': " + encodeError;
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot open '" + path + "' for writing: " + std::strerror(errno);
    return false;
  }
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) {
    error = "writing '" + path + "' failed: " + std::strerror(errno);
    return false;
  }
  return true;
}

std::shared_ptr<Texture> loadImageFile(const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!readFileBytes(path, bytes, error)) return nullptr;
  std::string decodeError;
  auto texture = decodeImage(bytes.data(), bytes.size(), decodeError);
  if (!texture) {
    error = "image file '" + path + "': " + decodeError;
    return nullptr;
  }
  // The file can give the pixels again: the texture may let go of them once they are on the GPU.
  const PixelSize size = texture->size();
  const TextureFormat format = texture->format();
  texture->setPixelSource([path, size, format](std::vector<uint8_t>& pixels, std::string& sourceError) {
    std::vector<uint8_t> again;
    DecodedImage image;
    std::string why;
    if (!readFileBytes(path, again, why) || !decodePixels(again.data(), again.size(), image, why)) {
      sourceError = "image file '" + path + "' cannot be read again: " + why;
      return false;
    }
    const TextureFormat now = image.alpha ? TextureFormat::RGBA8 : TextureFormat::RGB8;
    if (image.width != size.width || image.height != size.height || now != format) {
      sourceError = "image file '" + path + "' changed since it was loaded";
      return false;
    }
    pixels = std::move(image.pixels);
    return true;
  });
  return texture;
}

}  // namespace bl
