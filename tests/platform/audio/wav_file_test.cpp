/*
 * Builds WAV files byte by byte in memory and checks how the reader and writer treat good and
 * broken ones. A WavParts describes a small valid file, build() lays it out as chunks, and a test
 * changes a field or two before handing the bytes to parseWav or, through a temporary file, to
 * openWav. The last two tests start from a clip instead: writeWav stores it, then openWav or
 * readWav brings it back. A failure is an empty or false result plus a text in `error` that must
 * name the file.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/audio/wav_file.h"

namespace bl {
namespace {

using Bytes = std::vector<uint8_t>;

// WAV numbers are little-endian, so the low byte goes first: 0xFFFE becomes FE FF.
void put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Copies four characters and no terminator, so a tag needs at least four: hence the trailing space
// in "fmt ".
void putTag(Bytes& b, const char* tag) {
  b.insert(b.end(), tag, tag + 4);
}

// The defaults make a valid file whose eight data bytes are the samples 0, 16, -16 and 32767 (F0
// FF is 0xFFF0, or -16). A refusal therefore stems from the field a case changes.
struct WavParts {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  int blockAlign = -1;  // -1: consistent with channels and bits
  Bytes data{0, 0, 0x10, 0x00, 0xF0, 0xFF, 0xFF, 0x7F};
  int dataSizeDelta = 0;  // declared minus real
  bool fmtFirst = true;
  bool withFmt = true;
  bool withData = true;
  bool junkBeforeFmt = false;  // an odd-sized chunk, padded
};

// The fmt and data chunks are built apart from the body so that either can be dropped or their
// order swapped.
Bytes build(const WavParts& p) {
  Bytes fmt, data, body;
  putTag(fmt, "fmt ");
  put32(fmt, 16);
  put16(fmt, p.format);
  put16(fmt, p.channels);
  put32(fmt, p.rate);
  // Bytes per frame: 16-bit stereo gives 2 * 16 / 8 = 4. A value of 0 or more replaces this, even
  // if it contradicts the other fields.
  const uint16_t align = p.blockAlign >= 0 ? static_cast<uint16_t>(p.blockAlign)
                                           : static_cast<uint16_t>(p.channels * p.bits / 8);
  put32(fmt, p.rate * align);
  put16(fmt, align);
  put16(fmt, p.bits);
  putTag(data, "data");
  // The sum is signed so that a delta can take it below zero: 8 real bytes with a delta of -9 give
  // -1, stored as 0xFFFFFFFF.
  put32(data, static_cast<uint32_t>(static_cast<int>(p.data.size()) + p.dataSizeDelta));
  data.insert(data.end(), p.data.begin(), p.data.end());
  if (p.junkBeforeFmt) {
    putTag(body, "LIST");
    // The size says 3 but four bytes follow, because RIFF pads odd chunks without counting the pad
    // byte. A reader that stepped by 3 would look for the next tag one byte early.
    put32(body, 3);
    body.insert(body.end(), {'a', 'b', 'c', 0});
  }
  if (p.fmtFirst && p.withFmt) body.insert(body.end(), fmt.begin(), fmt.end());
  if (p.withData) body.insert(body.end(), data.begin(), data.end());
  if (!p.fmtFirst && p.withFmt) body.insert(body.end(), fmt.begin(), fmt.end());
  Bytes out;
  putTag(out, "RIFF");
  // Counts "WAVE" and the chunks, but not the eight bytes of tag and size in front.
  put32(out, static_cast<uint32_t>(body.size() + 4));
  putTag(out, "WAVE");
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

TEST(WavFile, ReadsPcmLayouts) {
  struct Case {
    const char* name;
    WavParts parts;
    int channels;
    std::vector<int16_t> samples;
  };
  WavParts stereo;
  stereo.channels = 2;
  WavParts eightBit;
  eightBit.bits = 8;
  // 8-bit samples are unsigned around 0x80 and widen as (value - 128) * 256: 0x80 gives 0, 0x00
  // gives -32768, 0xFF gives 32512 and 0x40 gives -16384.
  eightBit.data = {0x80, 0x00, 0xFF, 0x40};
  WavParts eightBitStereo = eightBit;
  eightBitStereo.channels = 2;
  WavParts padded;
  padded.junkBeforeFmt = true;
  const std::vector<Case> cases{
      {"16-bit mono", WavParts{}, 1, {0, 16, -16, 32767}},
      {"16-bit stereo", stereo, 2, {0, 16, -16, 32767}},
      {"8-bit mono", eightBit, 1, {0, -32768, 127 * 256, -64 * 256}},
      {"8-bit stereo", eightBitStereo, 2, {0, -32768, 127 * 256, -64 * 256}},
      {"odd-sized chunk before fmt", padded, 1, {0, 16, -16, 32767}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    Bytes bytes = build(c.parts);
    auto clip = parseWav(bytes, "test.wav", error);
    // Ends the test on failure, since the lines below dereference the clip.
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels, c.channels);
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->samples(), c.samples);
  }
}

// Format 0xFFFE means the real format code opens the sub-format field. The 40 bytes are the 16
// plain ones plus 2 + 2 + 4 + 16.
TEST(WavFile, ReadsExtensiblePcm) {
  Bytes b;
  putTag(b, "RIFF");
  put32(b, 0);  // wrong on purpose: RIFF sizes are not trusted
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 40);
  put16(b, 0xFFFE);
  put16(b, 1);
  put32(b, 44100);
  put32(b, 88200);
  put16(b, 2);
  put16(b, 16);
  put16(b, 22);  // extension size
  put16(b, 16);  // valid bits
  put32(b, 4);   // channel mask
  put16(b, 1);   // sub-format: PCM
  // Fills the 16-byte sub-format after its two-byte code.
  for (int i = 0; i < 14; ++i) b.push_back(0);
  putTag(b, "data");
  put32(b, 2);
  put16(b, 1234);
  std::string error;
  auto clip = parseWav(b, "ext.wav", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->sampleRate, 44100);
  EXPECT_EQ(clip->samples(), std::vector<int16_t>{1234});
}

TEST(WavFile, RefusesBrokenFilesNamingTheFault) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* mentions;
  };
  auto with = [](auto change) {
    WavParts p;
    change(p);
    return build(p);
  };
  Bytes truncated = build(WavParts{});
  // Leaves five of the eight sample bytes under a header that still declares eight.
  truncated.resize(truncated.size() - 3);
  // "partial frame" drops a byte before build() runs, so the declared size is 7 too and the fault
  // is a split sample, not truncation. "huge chunk size" declares 0xFFFFFFFF, which would wrap a
  // 32-bit position it is added to.
  const std::vector<Case> cases{
      {"empty", {}, "too short"},
      {"not RIFF", Bytes(64, 'x'), "not a RIFF WAVE"},
      {"compressed", with([](WavParts& p) { p.format = 2; }), "not PCM"},
      {"float", with([](WavParts& p) { p.format = 3; }), "not PCM"},
      {"six channels", with([](WavParts& p) { p.channels = 6; }), "6 channels"},
      {"24-bit", with([](WavParts& p) { p.bits = 24; }), "24 bits"},
      {"zero rate", with([](WavParts& p) { p.rate = 0; }), "sample rate 0"},
      {"inconsistent block size", with([](WavParts& p) { p.blockAlign = 3; }), "block size 3"},
      {"data before fmt", with([](WavParts& p) { p.fmtFirst = false; }), "before the fmt"},
      {"no fmt", with([](WavParts& p) { p.withFmt = false; }), "before the fmt"},
      {"no data", with([](WavParts& p) { p.withData = false; }), "no data chunk"},
      {"no samples", with([](WavParts& p) { p.data.clear(); }), "no samples"},
      {"partial frame", with([](WavParts& p) { p.data.pop_back(); }), "whole number"},
      {"data longer than the file", with([](WavParts& p) { p.dataSizeDelta = 1000; }), "truncated"},
      {"cut short", truncated, "truncated"},
      {"huge chunk size", with([](WavParts& p) { p.dataSizeDelta = -static_cast<int>(p.data.size()) - 1; }),
       "truncated"},
  };
  const auto dir = std::filesystem::temp_directory_path() / ("bl_badwav_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(parseWav(c.bytes, "sounds/bad.wav", error));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind("sounds/bad.wav: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    // Opening a file reads only its header, and refuses the same faults.
    const auto file = dir / "bad.wav";
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // openWav reads them.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    std::string openError;
    EXPECT_FALSE(openWav(file, openError));
    EXPECT_NE(openError.find("bad.wav: "), std::string::npos) << openError;
    EXPECT_NE(openError.find(c.mentions), std::string::npos) << openError;
  }
  std::filesystem::remove_all(dir);
}

TEST(WavFile, OpenedFilesReadTheirSamplesWhenFirstAsked) {
  const auto dir = std::filesystem::temp_directory_path() / ("bl_lazywav_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Six samples in two channels make the three frames expected below.
  auto clip = makeClip("x", 11025, 2, {1, -1, 32767, -32768, 0, 42});
  std::string error;
  ASSERT_TRUE(writeWav(dir / "x.wav", *clip, error)) << error;
  ASSERT_TRUE(writeWav(dir / "gone.wav", *clip, error)) << error;

  auto opened = openWav(dir / "x.wav", error);
  ASSERT_TRUE(opened) << error;
  EXPECT_FALSE(opened->samplesReady());
  EXPECT_EQ(opened->sampleRate, 11025);
  EXPECT_EQ(opened->channels, 2);
  EXPECT_EQ(opened->frameCount(), 3);
  EXPECT_FLOAT_EQ(opened->length(), 3.0f / 11025);
  EXPECT_EQ(opened->samples(), clip->samples());
  EXPECT_TRUE(opened->samplesReady());

  // A file that goes away before its samples are wanted: no samples, and why.
  auto gone = openWav(dir / "gone.wav", error);
  ASSERT_TRUE(gone) << error;
  // Gone after the header was read but before the samples are asked for, so the lazy read has to
  // fail.
  std::filesystem::remove(dir / "gone.wav");
  EXPECT_TRUE(gone->samples().empty());
  EXPECT_NE(gone->loadError().find("gone.wav"), std::string::npos) << gone->loadError();
  EXPECT_EQ(gone->frameCount(), 3);  // still what the header said, so play state runs on as planned
  std::filesystem::remove_all(dir);
}

TEST(WavFile, WritesWhatItReads) {
  const auto dir = std::filesystem::temp_directory_path() / ("bl_wav_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Includes both ends of the 16-bit range, which must come back unchanged.
  auto clip = makeClip("x", 11025, 2, {1, -1, 32767, -32768, 0, 42});
  ASSERT_TRUE(clip);
  std::string error;
  ASSERT_TRUE(writeWav(dir / "x.wav", *clip, error)) << error;
  auto back = readWav(dir / "x.wav", error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->sampleRate, 11025);
  EXPECT_EQ(back->channels, 2);
  EXPECT_EQ(back->samples(), clip->samples());

  EXPECT_FALSE(readWav(dir / "missing.wav", error));
  EXPECT_NE(error.find("missing.wav"), std::string::npos) << error;
  EXPECT_FALSE(writeWav(dir / "no" / "such" / "folder.wav", *clip, error));
  EXPECT_NE(error.find("folder.wav"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bl
