// A texture whose pixels can be read again from their image file may let go of
// its CPU copy; reads bring it back, and changes make the copy its own again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/image_file.h"
#include "platform/render/texture.h"
#include "render_test_support.h"

namespace bl::test {
namespace {

// Four bytes per pixel, row by row: pixel (1, 1) of a 2x2 picture starts at byte (1 * 2 + 1) * 4 =
// 12, so it reads 13, 14, 15, 16.
const std::vector<uint8_t> kFourPixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// A 2x2 RGBA texture whose source gives kFourPixels and counts its reads.
std::shared_ptr<Texture> sourcedTexture(int& reads) {
  auto t = Texture::create(2, 2);
  t->setPixels(kFourPixels);
  // The source is set after the pixels, because setPixels() makes a texture forget its source. The
  // lambda holds the caller's counter by reference, so that int must outlive the texture.
  t->setPixelSource([&reads](std::vector<uint8_t>& pixels, std::string&) {
    ++reads;
    pixels = kFourPixels;
    return true;
  });
  return t;
}

TEST(TexturePixels, AReleasedCopyComesBackFromItsSourceUnchanged) {
  int reads = 0;
  auto t = sourcedTexture(reads);
  const uint64_t version = t->version();
  ASSERT_TRUE(t->releasePixels());
  EXPECT_FALSE(t->pixelsResident());
  // Releasing reads nothing; the source is asked when a pixel is next wanted.
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(t->getPixel(1, 1), (Color32{13, 14, 15, 16}));
  EXPECT_EQ(t->pixels(), kFourPixels);
  // getPixel() brought the copy back and pixels() found it resident, so two calls cost one read.
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(t->version(), version) << "the same pixels need no new upload";
  EXPECT_TRUE(t->problem().empty());

  auto plain = Texture::create(2, 2);
  EXPECT_FALSE(plain->releasePixels()) << "without a source the copy is the only one";
  EXPECT_EQ(plain->pixels().size(), 16u);
}

TEST(TexturePixels, AnyChangeKeepsTheOtherPixelsAndForgetsTheSource) {
  // Declared before the table because the setRegion entry captures it by reference.
  const std::vector<uint8_t> region = {99, 99, 99, 99};
  const std::vector<std::pair<const char*, std::function<void(Texture&)>>> changes = {
      {"setPixel",
       [](Texture& t) {
         t.setPixel(0, 0, {99, 99, 99, 99});
       }},
      {"setRegion", [&region](Texture& t) { t.setRegion(0, 0, 1, 1, region.data(), region.size()); }},
      {"fill",
       [](Texture& t) {
         t.fill({99, 99, 99, 99});
       }},
      {"setPixels", [](Texture& t) { t.setPixels(std::vector<uint8_t>(16, 99)); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    int reads = 0;
    auto t = sourcedTexture(reads);
    ASSERT_TRUE(t->releasePixels());
    const uint64_t version = t->version();
    // The CPU copy is gone at this point, so a change to part of the picture has to fetch the old
    // pixels before it writes.
    change(*t);
    EXPECT_GT(t->version(), version);
    EXPECT_EQ(t->getPixel(0, 0), (Color32{99, 99, 99, 99}));
    // fill and setPixels replace all four pixels, so just the two partial changes leave an old
    // value at (1, 1).
    if (std::string(name) == "setPixel" || std::string(name) == "setRegion") {
      EXPECT_EQ(t->getPixel(1, 1), (Color32{13, 14, 15, 16}));
    }
    EXPECT_FALSE(t->releasePixels()) << "the changed copy is not in the file";
  }
}

TEST(TexturePixels, AnImageFileThatChangedOrWentGivesBlankPixelsAndSaysWhy) {
  const std::filesystem::path file = scratchPath("sign.png");
  auto picture = Texture::create(3, 2);
  picture->setPixel(2, 1, {10, 20, 30, 40});
  std::string error;
  ASSERT_TRUE(writeImageFile(*picture, file.string(), ImageFileFormat::Png, 0, error)) << error;

  auto sign = loadImageFile(file.string(), error);
  ASSERT_TRUE(sign) << error;
  ASSERT_TRUE(sign->releasePixels());
  EXPECT_EQ(sign->getPixel(2, 1), (Color32{10, 20, 30, 40})) << "read again from the file";

  // The getPixel() above made the pixels resident again. Without this second release the next read
  // would be answered from memory and never meet the replaced file.
  ASSERT_TRUE(sign->releasePixels());
  ASSERT_TRUE(writeImageFile(*Texture::create(4, 4), file.string(), ImageFileFormat::Png, 0, error)) << error;
  EXPECT_EQ(sign->getPixel(2, 1), (Color32{0, 0, 0, 0}));
  // The 4x4 picture now in the file must not resize a texture that was loaded as 3x2.
  EXPECT_EQ(sign->size(), (PixelSize{3, 2}));
  EXPECT_NE(sign->problem().find(file.string()), std::string::npos) << sign->problem();
  EXPECT_NE(sign->problem().find("changed"), std::string::npos) << sign->problem();

  // This load sees the 4x4 file, hence the 4 * 4 * 4 = 64 bytes expected once the file is gone.
  auto gone = loadImageFile(file.string(), error);
  ASSERT_TRUE(gone) << error;
  ASSERT_TRUE(gone->releasePixels());
  std::filesystem::remove(file);
  EXPECT_EQ(gone->pixels().size(), 4u * 4 * 4);
  EXPECT_NE(gone->problem().find("cannot be read again"), std::string::npos) << gone->problem();
}

}  // namespace
}  // namespace bl::test
