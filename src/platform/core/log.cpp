/*
 * Sends each line through write(), which stores warnings and errors, prints what reaches the print
 * level to stderr, and calls the sink last, whatever the level.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace bl {

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::info(const std::string& text) { write(LogLevel::Info, text); }
void Log::warning(const std::string& text) { write(LogLevel::Warning, text); }
void Log::error(const std::string& text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, const std::string& text) {
  // Info lines are not kept: a long run would otherwise grow without bound.
  if (level != LogLevel::Info) entries_.push_back({level, text});
  // Relies on the enum being declared in rising severity: Info, Warning, Error.
  if (level >= printLevel_) std::fprintf(stderr, "[%s] %s\n", logLevelName(level), text.c_str());
  if (sink_) sink_(level, text);
}

// Asking for Info gives 0, since write() never stores those lines.
int Log::count(LogLevel level) const {
  int n = 0;
  for (const auto& e : entries_) n += e.level == level;
  return n;
}

}  // namespace bl
