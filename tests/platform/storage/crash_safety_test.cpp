// Kills a process that saves every frame at arbitrary moments and checks that the file on disk is
// always readable and holds every frame the process acknowledged as saved. BUSLINE_SAVE_KILLS sets
// how many kills (scripts/save_soak.sh runs thousands; the default keeps the test short).

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/storage/app_folders.h"
#include "platform/storage/key_value_store.h"
#include "private_mounts.h"
#include "storage_test_support.h"

namespace bl {
namespace {

using namespace storage_test;
using Clock = std::chrono::steady_clock;

constexpr int kKeySlots = 50;
constexpr int kDefaultKills = 60;

int killsToRun() {
  const char* text = std::getenv("BUSLINE_SAVE_KILLS");
  if (text == nullptr || *text == '\0') return kDefaultKills;
  char* end = nullptr;
  long kills = std::strtol(text, &end, 10);
  if (*end != '\0' || kills < 1 || kills > 10000000) {
    ADD_FAILURE() << "BUSLINE_SAVE_KILLS=" << text << " is not a whole number from 1 to 10000000";
    return kDefaultKills;
  }
  return static_cast<int>(kills);
}

std::string slotKey(std::int64_t frame) {
  return "k" + std::to_string(frame % kKeySlots);
}

// The child: resumes from the frame on disk and saves one frame after another, writing each frame
// number to ackFd only after saveIfChanged() returned true. With failingSaves, a save may fail (the
// folder is full or read-only for a while): that frame is simply not acknowledged. Never returns.
[[noreturn]] void runSaver(const fs::path& file, int ackFd, bool failingSaves) {
  KeyValueStore store(file, [failingSaves](const std::string& message) {
    if (failingSaves && message.rfind("Could not save progress", 0) == 0) return;
    std::fprintf(stderr, "saver reported: %s\n", message.c_str());
    ::_exit(3);
  });
  int frame = store.getInt("frame");
  for (int round = 0; round < 1000000; ++round) {
    ++frame;
    store.setInt("frame", frame);
    store.setInt(slotKey(frame), frame);
    store.setInt("Unlocked Levels", 1 + frame % 13);
    if (!store.saveIfChanged()) {
      if (failingSaves) continue;
      ::_exit(4);
    }
    std::int64_t ack = frame;
    if (::write(ackFd, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) ::_exit(5);
  }
  ::_exit(6);
}

// Reads the acknowledgements available within timeoutMs; returns false at end of stream.
bool readAcks(int fd, int timeoutMs, std::int64_t& lastAck, int& count) {
  pollfd poller{fd, POLLIN, 0};
  int ready = ::poll(&poller, 1, timeoutMs);
  if (ready <= 0) return true;
  std::int64_t acks[64];
  ssize_t got = ::read(fd, acks, sizeof acks);
  if (got <= 0) return false;
  // Writes of 8 bytes to a pipe are atomic, so reads always end on a whole acknowledgement.
  EXPECT_EQ(got % static_cast<ssize_t>(sizeof(std::int64_t)), 0);
  for (ssize_t i = 0; i < got / static_cast<ssize_t>(sizeof(std::int64_t)); ++i) {
    EXPECT_GT(acks[i], lastAck);
    lastAck = acks[i];
    ++count;
  }
  return true;
}

// What the file must hold once the saver reached `frame`: every frame from 1 on was saved in turn.
void expectStateOfFrame(const KeyValueStore& store, int frame) {
  std::size_t expectedKeys = frame > 0 ? 2 : 0;
  for (int slot = 0; slot < kKeySlots; ++slot) {
    const std::string key = "k" + std::to_string(slot);
    int last = frame - ((frame - slot) % kKeySlots + kKeySlots) % kKeySlots;
    if (last >= 1) {
      EXPECT_EQ(store.getInt(key, -1), last) << key << " at frame " << frame;
      ++expectedKeys;
    } else {
      EXPECT_FALSE(store.hasKey(key)) << key << " at frame " << frame;
    }
  }
  if (frame > 0) {
    EXPECT_EQ(store.getInt("Unlocked Levels"), 1 + frame % 13);
  }
  EXPECT_EQ(store.values().size(), expectedKeys);
}

// What goes wrong with the data folder while a saver runs: it begins after some saves and ends
// after the kill.
struct FolderFault {
  const char* name;
  std::function<void()> begin;
  std::function<void()> end;
};

// Starts savers one after another on file and kills each at a random moment; with faults, the
// i-th saver meets faults[i % size] before its kill. After every kill the file must hold the last
// acknowledged frame, or the one being saved at the kill, whole.
void killSaversRepeatedly(const fs::path& file, int kills, const std::vector<FolderFault>& faults) {
  std::mt19937 random(20240611u);
  const auto started = Clock::now();
  int previousFrame = 0;
  int totalAcks = 0;
  int killsWithTempFile = 0;

  for (int kill = 0; kill < kills; ++kill) {
    const FolderFault* fault =
        faults.empty() ? nullptr : &faults[static_cast<std::size_t>(kill) % faults.size()];
    SCOPED_TRACE("kill " + std::to_string(kill) +
                 (fault ? std::string(" with ") + fault->name : std::string()));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::fflush(nullptr);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      runSaver(file, fds[1], !faults.empty());
    }
    ::close(fds[1]);

    // The saver resumes from the frame on disk, so its acknowledgements start above it.
    std::int64_t lastAck = previousFrame;
    int acks = 0;
    bool open = true;
    if (kill % 4 == 0 && !fault) {
      // Kill without waiting for any acknowledgement: during start-up, loading or the first save.
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    } else {
      // Kill after some saves, at a random moment after the latest acknowledgement.
      const int wanted = 1 + static_cast<int>(random() % 30);
      const auto deadline = Clock::now() + std::chrono::seconds(10);
      while (open && acks < wanted && Clock::now() < deadline) open = readAcks(fds[0], 100, lastAck, acks);
      ASSERT_TRUE(open) << "the saver stopped before it was killed";
      ASSERT_GE(acks, wanted) << "the saver is too slow";
      if (fault) {
        fault->begin();
        if (::testing::Test::HasFatalFailure()) return;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
    }
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the saver ended by itself with status " << status;
    // Everything written before the kill counts as acknowledged.
    while (open) open = readAcks(fds[0], 1000, lastAck, acks);
    ::close(fds[0]);
    if (fault) {
      fault->end();
      if (::testing::Test::HasFatalFailure()) return;
    }
    totalAcks += acks;
    if (fs::exists(file.string() + ".tmp")) ++killsWithTempFile;

    Reports reports;
    KeyValueStore store(file, reports.reporter());
    EXPECT_TRUE(reports.messages.empty()) << reports.messages.front();
    const int frame = store.getInt("frame");
    EXPECT_GE(frame, lastAck);
    EXPECT_GE(frame, previousFrame);
    // At most the frame that was being saved when the kill came.
    EXPECT_LE(frame, lastAck + 1);
    expectStateOfFrame(store, frame);
    EXPECT_TRUE(backupsOf(file).empty());
    previousFrame = frame;
    if (::testing::Test::HasFailure()) break;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::printf("%d kills, %d frames acknowledged, %d kills left a temporary file, %.2f s\n", kills, totalAcks,
              killsWithTempFile, seconds);
  EXPECT_GT(totalAcks, kills);
  EXPECT_GT(previousFrame, 0);
}

TEST(KeyValueStoreCrashSafety, SurvivesSigkillAtAnyMoment) {
  ScratchFolder folder;
  killSaversRepeatedly(progressFile(folder.path() / "busline"), killsToRun(), {});
}

// The saver is killed while its saves fail: its small filesystem has just filled up or turned
// read-only, and comes back for the next saver.
TEST(KeyValueStoreCrashSafety, SurvivesSigkillWhileSavesFail) {
  ScratchFolder folder;
  const fs::path data = folder.path();
  constexpr std::size_t kBytes = 256 * 1024;
  runInChild(data, kBytes, [&] {
    const std::vector<FolderFault> faults = {
        {"a full filesystem", [&] { fillUp(data / "filler"); }, [&] { fs::remove(data / "filler"); }},
        {"a filesystem turned read-only", [&] { remountTmpfs(data, kBytes, true); },
         [&] { remountTmpfs(data, kBytes, false); }},
    };
    killSaversRepeatedly(progressFile(data), killsToRun(), faults);
  });
}

}  // namespace
}  // namespace bl
