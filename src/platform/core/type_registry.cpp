/*
 * Looks up types by name or C++ type, and their members by name, returning nullptr when nothing
 * matches. Results point into the registry's own storage, so callers must not free them.
 */
#include "platform/core/type_registry.h"

namespace bl {

const ReadoutInfo* TypeInfo::readout(std::string_view readoutName) const {
  for (const auto& r : readouts) {
    if (r.name == readoutName) return &r;
  }
  return nullptr;
}

// Scans in the order fields were added, so the first of two equal names wins; adding fields later
// can invalidate the pointer.
const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
  for (const auto& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

const MessageInfo* TypeInfo::message(std::string_view messageName) const {
  auto it = messages.find(messageName);
  return it == messages.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, info] : byName_) out.push_back(name);
  return out;
}

}  // namespace bl
