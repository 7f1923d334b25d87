#pragma once

// Runs part of a test in a forked child with a mount namespace of its own, where it can put a small
// tmpfs over a scratch folder, fill it up or make it read-only, without touching the machine's
// mounts. An unprivileged user gets the namespace through a user namespace; where neither is
// allowed (some containers) the test is skipped with the reason.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace bl::storage_test {

// A child's exit status that means "the namespace or the mount is not permitted here".
constexpr int kMountsNotPermitted = 77;

inline std::string errnoText(int error) {
  return std::system_category().message(error);
}

inline bool writeProcFile(const char* path, const std::string& text) {
  int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// Gives the calling process its own mount namespace. Returns "" or why it cannot.
inline std::string enterPrivateMountNamespace() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (uid != 0) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return "no user namespace: " + errnoText(errno);
    // The user keeps its files: its id maps to the namespace's root.
    writeProcFile("/proc/self/setgroups", "deny");
    if (!writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      return "cannot map the user into its namespace: " + errnoText(errno);
    }
  } else if (::unshare(CLONE_NEWNS) != 0) {
    return "no mount namespace: " + errnoText(errno);
  }
  // Mounts made from here on stay inside this process and its children.
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return "cannot make the mounts private: " + errnoText(errno);
  }
  return "";
}

inline std::string tmpfsOptions(std::size_t bytes) {
  return "size=" + std::to_string(bytes) + ",mode=0755";
}

// Mounts a tmpfs of `bytes` over folder. Returns "" or why it cannot.
inline std::string mountSmallTmpfs(const std::filesystem::path& folder, std::size_t bytes) {
  const std::string options = tmpfsOptions(bytes);
  if (::mount("busline-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    return "cannot mount a tmpfs: " + errnoText(errno);
  }
  return "";
}

// Makes the tmpfs over folder read-only or writable again.
inline void remountTmpfs(const std::filesystem::path& folder, std::size_t bytes, bool readOnly) {
  const std::string options = tmpfsOptions(bytes);
  unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
  // A file open for writing (a save under way in another process) makes the remount busy for a moment.
  int result = 0;
  for (int attempt = 0; attempt < 10000; ++attempt) {
    result = ::mount("busline-test", folder.c_str(), "tmpfs", flags, options.c_str());
    if (result == 0 || errno != EBUSY) break;
    ::usleep(100);
  }
  ASSERT_EQ(result, 0) << "remounting " << folder << (readOnly ? " read-only" : " writable") << ": "
                       << errnoText(errno);
}

// Writes a filler file into folder until its filesystem is full.
inline void fillUp(const std::filesystem::path& filler) {
  int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << "cannot create " << filler << ": " << errnoText(errno);
  static const std::string chunk(4096, 'x');
  for (;;) {
    ssize_t written = ::write(fd, chunk.data(), chunk.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
  }
  ::close(fd);
}

// Runs body in a forked child (inside a private mount namespace with a tmpfs of `bytes` over
// folder when bytes > 0) and fails the test when a check in the child failed. gtest checks work
// as usual in the child: their messages are printed there, and the child's exit status says
// whether any failed.
inline void runInChild(const std::filesystem::path& folder, std::size_t bytes,
                       const std::function<void()>& body) {
  int reasons[2];
  ASSERT_EQ(::pipe(reasons), 0);
  std::fflush(nullptr);
  pid_t child = ::fork();
  ASSERT_GE(child, 0) << "fork: " << errnoText(errno);
  if (child == 0) {
    ::close(reasons[0]);
    if (bytes > 0) {
      std::string problem = enterPrivateMountNamespace();
      if (problem.empty()) problem = mountSmallTmpfs(folder, bytes);
      if (!problem.empty()) {
        ssize_t ignored = ::write(reasons[1], problem.data(), problem.size());
        (void)ignored;
        ::_exit(kMountsNotPermitted);
      }
    }
    body();
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  ::close(reasons[1]);
  std::string reason;
  char buffer[512];
  for (ssize_t got; (got = ::read(reasons[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    reason.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(reasons[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kMountsNotPermitted) {
    GTEST_SKIP() << "a small filesystem cannot be mounted here (" << reason << ")";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the checks in the child failed (see above), status " << status;
}

}  // namespace bl::storage_test
