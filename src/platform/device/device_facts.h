#pragma once
// What the game may know of the device it runs on. The figures come from the
// system unless the run overrides them (busline --device-memory-mb), so that
// low-memory behaviour can be tried on any machine.
#include <optional>

#include "platform/core/engine_system.h"

namespace bl {

class Engine;

struct DeviceFacts {
  int totalMemoryMb = 0;      // MB of memory the device has
  int availableMemoryMb = 0;  // MB free for the app now
};

// The system's own figures.
DeviceFacts readSystemDeviceFacts();

// The most memory the process has held resident so far, in MB.
double peakResidentMemoryMb();

struct ProcessMemory {
  double peakMb = 0;      // the most held resident since the start or the last restart
  double residentMb = 0;  // held resident now
  // Of the resident now, what is read from files (the program's and its libraries' code,
  // a software driver's compiler among them): the system may drop and read it again at will.
  double residentFilesMb = 0;
};
ProcessMemory processMemory();
// The peak starts over from the present size, so that the next peak is that stretch's own.
void restartPeakMemory();
// Processor time of every thread of the process so far, in ms.
double processCpuMs();

class DeviceSystem : public EngineSystem {
 public:
  // `memoryOverrideMb`: the device's total (and free) memory as the run wants it seen.
  explicit DeviceSystem(std::optional<int> memoryOverrideMb = std::nullopt);

  const DeviceFacts& facts() const { return facts_; }
  bool memoryOverridden() const { return memoryOverridden_; }

 private:
  DeviceFacts facts_;
  bool memoryOverridden_ = false;
};

// The engine's device facts; the system's figures when the engine has no DeviceSystem.
DeviceFacts deviceFacts(Engine& engine);

}  // namespace bl
