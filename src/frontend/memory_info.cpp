/*
 * Publishes two memory figures as named readouts; each getter asks the device facts on every call
 * and the component keeps no copy of its own.
 */
#include "frontend/memory_info.h"

#include "platform/core/engine.h"
#include "platform/device/device_facts.h"

namespace busline {

void MemoryInfo::describe(bl::TypeBuilder<MemoryInfo>& t) {
  t.readout("availMemory", [](const MemoryInfo& m) {
     return m.getAvailMemory();
   }).readout("totalMemory", [](const MemoryInfo& m) { return m.getTotalMemory(); });
}

int32_t MemoryInfo::getAvailMemory() const {
  return bl::deviceFacts(engine()).availableMemoryMb;
}

int32_t MemoryInfo::getTotalMemory() const {
  return bl::deviceFacts(engine()).totalMemoryMb;
}

}  // namespace busline
