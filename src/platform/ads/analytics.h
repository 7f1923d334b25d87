#pragma once
// The analytics SDK: a dependency check that completes on a worker thread, a
// collection switch, and named events without parameters. Events keep the
// order in which they were logged.
#include <functional>
#include <string>
#include <vector>

namespace bl::ads {

enum class DependencyStatus { Available, Unavailable };

class Analytics {
 public:
  virtual ~Analytics() = default;
  // `then` runs on the SDK's worker thread once the check is done; it may call only this object.
  virtual void checkAndFixDependencies(std::function<void(DependencyStatus)> then) = 0;
  virtual void setCollectionEnabled(bool enabled) = 0;
  virtual void logEvent(const std::string& name) = 0;
  // Waits until every continuation started so far has run.
  virtual void flush() = 0;
  // Events logged so far, oldest first (after a flush, every one asked for).
  virtual std::vector<std::string> loggedEvents() const = 0;
};

}  // namespace bl::ads
