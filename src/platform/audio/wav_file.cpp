/*
 * Turns RIFF WAVE bytes into clips and clips back into bytes. parseWav walks the chunks in memory
 * and decodes the samples. openWav walks them on disk, reading only the chunk headers and the
 * format, and gives makeLazyClip a callback that runs readWav once the samples are wanted. The two
 * walks make the same layout checks through parseFormat and their own loops, so a change to one
 * belongs in the other too. Readers report failure as nullptr plus a message that starts with the
 * name of the source.
 */
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

namespace bl {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uintmax_t kMaxFileBytes = 256u << 20;  // bytes; far above any sound the game ships

// Puts the little-endian bytes together by hand, so neither the host's byte order nor the
// alignment of p matters: 0x22 0x56 gives 0x5622, which is 22050. The caller makes sure the bytes
// exist.
uint16_t readU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t readU32(const uint8_t* p) {
  // Each byte is widened before the shift; as a plain int, a top byte of 128 or more would be
  // shifted into the sign bit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void writeU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void writeU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
// Copies exactly four characters and no terminator, so a tag needs its trailing space, as in "fmt
// ".
void writeTag(std::vector<uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

// Bytes outside printable ASCII become '?', so a damaged tag cannot garble the error message it is
// quoted in.
std::string tagText(const uint8_t* p) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += (p[i] >= 32 && p[i] < 127) ? static_cast<char>(p[i]) : '?';
  return s;
}

struct Format {
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

// Fills f and checks it in one go. On false, f may be partly filled, so callers give up at once.
// `size` is the declared chunk size; p must hold that many bytes or at least the first 40, beyond
// which nothing is read.
bool parseFormat(const uint8_t* p, uint32_t size, Format& f, std::string& why) {
  if (size < 16) {
    why = "fmt chunk is " + std::to_string(size) + " bytes, needs at least 16";
    return false;
  }
  uint16_t tag = readU16(p);
  f.channels = readU16(p + 2);
  f.sampleRate = readU32(p + 4);
  f.blockAlign = readU16(p + 12);
  f.bitsPerSample = readU16(p + 14);
  if (tag == kFormatExtensible) {
    // The real format is the first two bytes of the sub-format GUID.
    if (size < 40) {
      why = "extensible fmt chunk is " + std::to_string(size) + " bytes, needs 40";
      return false;
    }
    // The GUID takes up bytes 24 to 39, hence the 40 bytes asked for above.
    tag = readU16(p + 24);
  }
  if (tag != kFormatPcm) {
    why = "format " + std::to_string(tag) + " is not PCM (only uncompressed 8- or 16-bit PCM is read)";
    return false;
  }
  if (f.channels != 1 && f.channels != 2) {
    why = std::to_string(f.channels) + " channels (only mono and stereo are read)";
    return false;
  }
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) {
    why = std::to_string(f.bitsPerSample) + " bits per sample (only 8 and 16 are read)";
    return false;
  }
  if (f.sampleRate < 1000 || f.sampleRate > 384000) {
    why = "sample rate " + std::to_string(f.sampleRate) + " Hz is out of range";
    return false;
  }
  // For 16-bit stereo this is 2 * 16 / 8 = 4. Past this check blockAlign is 1, 2 or 4, so callers
  // can divide by it.
  if (f.blockAlign != f.channels * f.bitsPerSample / 8) {
    why = "block size " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
          " channels of " + std::to_string(f.bitsPerSample) + " bits";
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<AudioClip> parseWav(std::span<const uint8_t> bytes, std::string_view where,
                                    std::string& error) {
  auto fail = [&](const std::string& why) {
    error = std::string(where) + ": " + why;
    return nullptr;
  };
  if (bytes.size() < 12) return fail("too short for a WAV file (" + std::to_string(bytes.size()) + " bytes)");
  if (std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return fail("not a RIFF WAVE file");
  }
  // The RIFF size is often wrong in files from other tools; the chunks themselves are checked instead.
  Format format;
  bool haveFormat = false;
  const uint8_t* data = nullptr;
  uint32_t dataSize = 0;
  // Skips the RIFF tag, the RIFF size and the WAVE tag.
  size_t pos = 12;
  // Ends at the first data chunk, so whatever follows it is not looked at. Fewer than 8 bytes left
  // cannot hold a chunk header and also end the walk.
  while (pos + 8 <= bytes.size() && !data) {
    const uint8_t* header = bytes.data() + pos;
    uint32_t size = readU32(header + 4);
    size_t bodyStart = pos + 8;
    // Compares with what remains instead of adding size to bodyStart, a sum that could wrap where
    // size_t has 32 bits. The loop condition keeps bodyStart within the bytes, so the subtraction
    // cannot go below zero.
    if (size > bytes.size() - bodyStart) {
      return fail("chunk '" + tagText(header) + "' at byte " + std::to_string(pos) + " declares " +
                  std::to_string(size) + " bytes but only " + std::to_string(bytes.size() - bodyStart) +
                  " remain (truncated file?)");
    }
    const uint8_t* body = bytes.data() + bodyStart;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      std::string why;
      if (!parseFormat(body, size, format, why)) return fail(why);
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0) {
      // The format has to be known first; a second fmt chunk ahead of the data replaces the first.
      if (!haveFormat) return fail("data chunk comes before the fmt chunk");
      data = body;
      dataSize = size;
    }
    // A 5-byte body starting at byte 20 ends at 25, so the next header is at 26. If the padding
    // byte is absent at the end, pos lands one past the bytes and the loop condition stops the
    // walk.
    pos = bodyStart + size + (size & 1u);  // chunks are padded to an even size
  }
  if (!haveFormat) return fail("no fmt chunk");
  if (!data) return fail("no data chunk");
  if (dataSize % format.blockAlign != 0) {
    return fail("data size " + std::to_string(dataSize) + " is not a whole number of " +
                std::to_string(format.blockAlign) + "-byte frames");
  }
  if (dataSize == 0) return fail("no samples");

  // Counts samples over all channels: 8 bytes of 16-bit stereo are 4 samples, or 2 frames.
  size_t count = dataSize / (format.bitsPerSample / 8);
  std::vector<int16_t> samples(count);
  // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and 255
  // becomes 32512.
  if (format.bitsPerSample == 8) {
    for (size_t i = 0; i < count; ++i)
      samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) * 256);
  } else {
    for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(readU16(data + 2 * i));
  }
  return makeClip(std::string(where), static_cast<int>(format.sampleRate), format.channels,
                  std::move(samples));
}

std::shared_ptr<AudioClip> readWav(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = file.string() + ": cannot be read (" + ec.message() + ")";
    return nullptr;
  }
  // Checked before the buffer is allocated, since the whole file is read into memory.
  if (size > kMaxFileBytes) {
    error = file.string() + ": " + std::to_string(size) + " bytes is too large for a sound";
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = file.string() + ": cannot be read";
    return nullptr;
  }
  return parseWav(bytes, file.string(), error);
}

std::shared_ptr<AudioClip> openWav(const std::filesystem::path& file, std::string& error) {
  const std::string where = file.string();
  auto fail = [&](const std::string& why) {
    error = where + ": " + why;
    return nullptr;
  };
  std::error_code ec;
  const uintmax_t fileSize = std::filesystem::file_size(file, ec);
  if (ec) return fail("cannot be read (" + ec.message() + ")");
  if (fileSize > kMaxFileBytes) return fail(std::to_string(fileSize) + " bytes is too large for a sound");
  std::ifstream in(file, std::ios::binary);
  uint8_t riff[12];
  if (!in || !in.read(reinterpret_cast<char*>(riff), sizeof riff)) {
    return fail("too short for a WAV file (" + std::to_string(fileSize) + " bytes)");
  }
  if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return fail("not a RIFF WAVE file");
  // Only the chunk headers and the format are read here; readWav checks the whole file when the samples are wanted.
  Format format;
  bool haveFormat = false;
  uintmax_t pos = 12;
  uint32_t dataSize = 0;
  bool haveData = false;
  while (pos + 8 <= fileSize && !haveData) {
    uint8_t header[8];
    // Seeks to each header by its absolute position, so the bodies of skipped chunks are never
    // read.
    in.seekg(static_cast<std::streamoff>(pos));
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return fail("cannot be read");
    const uint32_t size = readU32(header + 4);
    const uintmax_t bodyStart = pos + 8;
    if (size > fileSize - bodyStart) {
      return fail("chunk '" + tagText(header) + "' at byte " + std::to_string(pos) + " declares " +
                  std::to_string(size) + " bytes but only " + std::to_string(fileSize - bodyStart) +
                  " remain (truncated file?)");
    }
    if (std::memcmp(header, "fmt ", 4) == 0) {
      // parseFormat looks at no more than 40 bytes, so 64 are plenty, and a huge declared size
      // does not cause a huge allocation. It still gets the declared size for its own checks.
      std::vector<uint8_t> body(std::min<uint32_t>(size, 64));
      if (!in.read(reinterpret_cast<char*>(body.data()), static_cast<std::streamsize>(body.size()))) {
        return fail("cannot be read");
      }
      std::string why;
      if (!parseFormat(body.data(), size, format, why)) return fail(why);
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (!haveFormat) return fail("data chunk comes before the fmt chunk");
      dataSize = size;
      haveData = true;
    }
    pos = bodyStart + size + (size & 1u);
  }
  if (!haveFormat) return fail("no fmt chunk");
  if (!haveData) return fail("no data chunk");
  if (dataSize % format.blockAlign != 0) {
    return fail("data size " + std::to_string(dataSize) + " is not a whole number of " +
                std::to_string(format.blockAlign) + "-byte frames");
  }
  if (dataSize == 0) return fail("no samples");
  // Fits an int, because the data is no larger than the file and that is capped at kMaxFileBytes.
  const int frames = static_cast<int>(dataSize / format.blockAlign);
  // The callback holds its own copy of the path and opens the file again when it runs. If the file
  // is gone or damaged by then, it returns no samples and leaves the reason in readError.
  return makeLazyClip(where, static_cast<int>(format.sampleRate), format.channels, frames,
                      [file](std::string& readError) {
                        std::shared_ptr<AudioClip> whole = readWav(file, readError);
                        return whole ? whole->samples() : std::vector<int16_t>();
                      });
}

// Writes a 44-byte header and then the samples, 16-bit whatever the clip was read from, so an
// 8-bit file comes back out twice as wide.
std::vector<uint8_t> encodeWav(const AudioClip& clip) {
  const std::vector<int16_t>& samples = clip.samples();
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  const uint16_t blockAlign = static_cast<uint16_t>(clip.channels * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  writeTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 4 bytes for WAVE, 24 for the fmt chunk
  // and 8 for the data header make 36.
  writeU32(out, 36 + dataBytes);
  writeTag(out, "WAVE");
  writeTag(out, "fmt ");
  writeU32(out, 16);
  writeU16(out, kFormatPcm);
  writeU16(out, static_cast<uint16_t>(clip.channels));
  writeU32(out, static_cast<uint32_t>(clip.sampleRate));
  // Bytes per second: 22050 Hz in 16-bit mono gives 44100.
  writeU32(out, static_cast<uint32_t>(clip.sampleRate) * blockAlign);
  writeU16(out, blockAlign);
  writeU16(out, 16);
  writeTag(out, "data");
  // Two bytes per sample keep this even, so no padding byte has to follow the data.
  writeU32(out, dataBytes);
  for (int16_t s : samples) writeU16(out, static_cast<uint16_t>(s));
  return out;
}

bool writeWav(const std::filesystem::path& file, const AudioClip& clip, std::string& error) {
  std::vector<uint8_t> bytes = encodeWav(clip);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the check has to come after it to notice a write
  // that fails only then.
  out.close();
  if (!out) {
    error = file.string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace bl
