/*
 * Checks that web requests are answered from local files and that network addresses are refused
 * with a reason. The first tests cover the plain functions that judge streaming asset names and
 * turn addresses into paths. The request tests write files into a scratch folder, ask a WebSystem
 * for them, and run one engine frame before reading the results, since requests are answered by
 * the frame loop and not by the call. The last test reads the files packaged with the game.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/image_file.h"
#include "platform/web/streaming_assets.h"
#include "platform/web/web_system.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// Owns a uniquely named temporary folder and deletes it with everything inside on destruction.
// Copying is disabled because the first copy to die would delete the folder while the other still
// used it.
class WebScratchFolder {
 public:
  WebScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "busline-web-XXXXXX").string();
    // mkdtemp writes the generated name over the X characters in place, so it needs a writable
    // buffer, and path_ is taken from that buffer afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  WebScratchFolder(const WebScratchFolder&) = delete;
  WebScratchFolder& operator=(const WebScratchFolder&) = delete;
  ~WebScratchFolder() {
    std::error_code error;
    // The overload with an error code does not throw on a file system error; an exception leaving
    // a destructor would end the whole test program.
    fs::remove_all(path_, error);
  }
  std::string file(const std::string& name, const std::string& contents) const {
    const fs::path path = path_ / name;
    // The temporary stream closes at the end of this statement, so the contents are written out
    // before the path is returned. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << contents;
    return path.string();
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A ".." step is refused even in "Clips/..", which would only lead back to the folder itself. Each
// refusal must also fill in a reason.
TEST(StreamingAssetNameTest, AcceptsNamesInsideTheFolderOnly) {
  struct Case {
    const char* name;
    bool safe;
  };
  const std::vector<Case> cases = {
      {"Clips/BusRun/frame", true},
      {"LevelIntroImages/Level5-2.png", true},
      {"a..b/frame", true},  // dots inside a name are not a step up
      {"./frame", true},
      {"", false},
      {"/etc/passwd", false},
      {"../outside", false},
      {"Clips/../../outside", false},
      {"Clips/..", false},
      {"Clips\\..\\outside", false},
      {"http://example.com/frame", false},
      {"C:/frame", false},
      {"frame\n", false},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(isSafeStreamingAssetName(c.name, why), c.safe) << "'" << c.name << "': " << why;
    if (!c.safe) {
      EXPECT_FALSE(why.empty()) << c.name;
    }
  }
}

TEST(WebAddressTest, LocalAddressesGiveTheirPathAndTheNetworkIsRefused) {
  struct Case {
    const char* url;
    const char* path;       // empty: refused
    const char* errorPart;  // what the refusal says
  };
  const std::vector<Case> cases = {
      {"file:///data/Level1-1.png", "/data/Level1-1.png", ""},
      {"/data/Level1-1.png", "/data/Level1-1.png", ""},
      {"FILE:///x.png", "/x.png", ""},
      {"https://example.com/picture.png", "", "no network access"},
      {"http://example.com/picture.png", "", "no network access"},
      {"gopher://example.com/", "", "unsupported address scheme 'gopher'"},
      {"file://", "", "no file named"},
      {"", "", "empty address"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(localPathOf(c.url, error), c.path) << c.url;
    if (*c.errorPart) {
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.url << ": " << error;
    } else {
      EXPECT_TRUE(error.empty()) << c.url << ": " << error;
    }
  }
}

TEST(WebSystemTest, ARequestIsAnsweredOnALaterFrameWithTheFileOrAnErrorNamingIt) {
  WebScratchFolder folder;
  Engine engine;
  auto& web = engine.addSystem<WebSystem>(folder.path().string() + "/");
  EXPECT_EQ(web.streamingAssetsPath(), folder.path().string()) << "no trailing slash to double";

  const std::string notes = folder.file("notes.txt", "hello");
  auto present = web.get("file://" + notes);
  auto missing = web.get(folder.path().string() + "/missing.txt");
  auto remote = web.get("https://example.com/notes.txt");
  EXPECT_FALSE(present->isDone()) << "never answered in the frame that asked";

  // One frame answers all three requests, including the two that fail, and leaves none pending.
  engine.runFrame(1.0 / 60);
  ASSERT_TRUE(present->succeeded()) << present->error();
  EXPECT_EQ(std::string(present->data().begin(), present->data().end()), "hello");
  ASSERT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->succeeded());
  EXPECT_NE(missing->error().find("missing.txt"), std::string::npos) << missing->error();
  ASSERT_TRUE(remote->isDone());
  EXPECT_NE(remote->error().find("no network access"), std::string::npos) << remote->error();
  EXPECT_EQ(web.pendingRequests(), 0u);
}

TEST(WebSystemTest, APictureRequestDecodesThePictureAndRefusesOtherData) {
  WebScratchFolder folder;
  Engine engine;
  auto& web = engine.addSystem<WebSystem>(folder.path().string());
  auto picture = Texture::create(4, 2);
  // PNG is lossless, so the green value of 200 must come back exactly. The uniform fill means any
  // pixel would do for the check.
  picture->fill({10, 200, 30, 255});
  std::string error;
  const std::string png = (folder.path() / "dot.png").string();
  ASSERT_TRUE(writeImageFile(*picture, png, ImageFileFormat::Png, 90, error)) << error;
  // The name ends in .png but the contents are text, so the refusal has to come from the data and
  // not from the extension.
  const std::string text = folder.file("not-a-picture.png", "plain text");

  auto good = web.getTexture(png);
  auto bad = web.getTexture(text);
  engine.runFrame(1.0 / 60);
  ASSERT_TRUE(good->succeeded()) << good->error();
  ASSERT_TRUE(good->texture());
  EXPECT_EQ(good->texture()->width(), 4);
  EXPECT_EQ(good->texture()->getPixel(1, 1).g, 200);
  EXPECT_FALSE(bad->succeeded());
  EXPECT_FALSE(bad->texture());
  EXPECT_NE(bad->error().find("is not a picture"), std::string::npos) << bad->error();
}

TEST(WebSystemTest, TheConnectivityProbeIsOfflineUntilTheRunSaysOtherwise) {
  WebSystem web(".");
  EXPECT_FALSE(web.internetReachable());
  bool online = true;
  // The lambda holds `online` by reference, so changing the variable changes the next answer
  // without setting a new callback.
  web.setConnectivityAnswer([&online] { return online; });
  EXPECT_TRUE(web.internetReachable());
  online = false;
  EXPECT_FALSE(web.internetReachable()) << "asked afresh every time";
}

TEST(StreamingAssetsTest, ThePackagedFolderHoldsTheCardsAndTheClip) {
  for (const char* name : {"/LevelIntroImages/Level1-1.png", "/LevelIntroImages/Level13-3.png",
                           "/Clips/BusRun/frame1.png", "/Clips/BusRun/frame12.png"}) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(readPackagedFile(defaultStreamingAssetsFolder() + name, bytes, error)) << error;
    // The size floor catches a file that is present but empty or nearly so.
    EXPECT_GT(bytes.size(), 100u) << name;
  }
}

}  // namespace
}  // namespace bl
