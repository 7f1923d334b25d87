/*
 * Reads memory and processor figures from sysconf, getrusage and /proc/self and turns them into MB
 * or ms, giving 0 where a figure cannot be had. DeviceSystem reads the device's memory once, when
 * it is built, and lays the override over it; deviceFacts hands out that stored copy, or reads
 * afresh for an engine without the system.
 */
#include "platform/device/device_facts.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/engine.h"

namespace bl {

namespace {

int pagesToMb(long pages) {
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Multiplied in 64 bits, as the byte count can pass 32: 1048576 pages of 4096 bytes give 4096
  // MB.
  int64_t mb = static_cast<int64_t>(pages) * pageSize / (1024 * 1024);
  return static_cast<int>(std::min<int64_t>(mb, INT32_MAX));
}

// One "VmXXX:  1234 kB" line of /proc/self/status, in MB; 0 where there is none.
double statusFieldMb(const std::string& status, const std::string& field) {
  const size_t at = status.find(field + ":");
  if (at == std::string::npos) return 0;
  // Starts just past the colon; strtod skips the blanks and stops at the unit, so 2048 kB gives
  // 2.0.
  return std::strtod(status.c_str() + at + field.size() + 1, nullptr) / 1024.0;
}

}  // namespace

ProcessMemory processMemory() {
  std::ifstream file("/proc/self/status");
  const std::string status((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return {statusFieldMb(status, "VmHWM"), statusFieldMb(status, "VmRSS"), statusFieldMb(status, "RssFile")};
}

void restartPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  // Writing 5 here makes Linux set VmHWM back to the present resident size.
  clear << "5";
}

double processCpuMs() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double peakResidentMemoryMb() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB on Linux and Android
}

DeviceFacts readSystemDeviceFacts() {
  // Both names exist on Linux and on Android's C library.
  DeviceFacts facts;
  facts.totalMemoryMb = pagesToMb(sysconf(_SC_PHYS_PAGES));
  facts.availableMemoryMb = pagesToMb(sysconf(_SC_AVPHYS_PAGES));
  return facts;
}

DeviceSystem::DeviceSystem(std::optional<int> memoryOverrideMb) : facts_(readSystemDeviceFacts()) {
  if (memoryOverrideMb) {
    facts_.totalMemoryMb = *memoryOverrideMb;
    // With an override of 2048, 6000 MB free is cut to 2048, while 1500 stays 1500.
    facts_.availableMemoryMb = std::min(facts_.availableMemoryMb, *memoryOverrideMb);
    // A free figure of 0 means the reading failed or was below 1 MB, so the override stands in for
    // it.
    if (facts_.availableMemoryMb <= 0) facts_.availableMemoryMb = *memoryOverrideMb;
    memoryOverridden_ = true;
  }
}

DeviceFacts deviceFacts(Engine& engine) {
  if (DeviceSystem* device = engine.system<DeviceSystem>()) return device->facts();
  return readSystemDeviceFacts();
}

}  // namespace bl
