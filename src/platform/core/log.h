#pragma once
// The engine's log: every warning and error is kept for the run report.
#include <functional>
#include <string>
#include <vector>

namespace bl {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  void info(const std::string& text);
  void warning(const std::string& text);
  void error(const std::string& text);
  void write(LogLevel level, const std::string& text);

  const std::vector<LogEntry>& entries() const { return entries_; }
  int count(LogLevel level) const;
  void clear() { entries_.clear(); }
  // Lines below this level are kept but not printed (tests and headless runs stay quiet).
  void setPrintLevel(LogLevel level) { printLevel_ = level; }
  // Called for every line, e.g. to forward to a phone's log.
  void setSink(std::function<void(LogLevel, const std::string&)> sink) { sink_ = std::move(sink); }

 private:
  std::vector<LogEntry> entries_;
  LogLevel printLevel_ = LogLevel::Warning;
  std::function<void(LogLevel, const std::string&)> sink_;
};

const char* logLevelName(LogLevel level);

}  // namespace bl
