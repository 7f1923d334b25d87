#pragma once
// The device's memory figures in whole megabytes, from the platform's device
// facts (the system's figures, or --device-memory-mb).
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace busline {

class MemoryInfo : public bl::Component {
 public:
  static constexpr uint32_t kMegabyte = 1048576;  // bytes per MB

  int32_t getAvailMemory() const;
  int32_t getTotalMemory() const;

  static void describe(bl::TypeBuilder<MemoryInfo>& t);
};

}  // namespace busline
