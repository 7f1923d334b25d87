/*
 * Checks that a gallery name spells out its calendar time and that a name already on disk gets a
 * numbered suffix.
 */
#include "capture/gallery_file.h"

#include <fstream>

#include <gtest/gtest.h>

#include "state/state_test_support.h"

namespace busline {
namespace {

TEST(GalleryFile, NameIsMonthDayYearHourMinuteSecond) {
  std::tm at{};
  at.tm_year = 2024 - 1900;
  // Months count from 0, so 2 is March and prints as 03.
  at.tm_mon = 2;
  at.tm_mday = 5;
  at.tm_hour = 14;
  at.tm_min = 7;
  at.tm_sec = 9;
  EXPECT_EQ(galleryBaseName(at), "Busline03052024140709");
}

TEST(GalleryFile, TakenNamesGetTheNextFreeSuffix) {
  test::ScratchFolder folder;
  const std::string base = "Busline03052024140709";
  EXPECT_EQ(freeGalleryPath(folder.path(), base).filename(), base + ".png");
  // The temporary stream closes at the statement's end, so the file exists before the next lookup.
  std::ofstream(folder.path() / (base + ".png")) << "first";
  EXPECT_EQ(freeGalleryPath(folder.path(), base).filename(), base + "-2.png");
  std::ofstream(folder.path() / (base + "-2.png")) << "second";
  EXPECT_EQ(freeGalleryPath(folder.path(), base).filename(), base + "-3.png");
}

}  // namespace
}  // namespace busline
