#pragma once
// Private: reads and writes the small value structs of this module as JSON
// objects of named numbers.
#include <initializer_list>
#include <utility>

#include "platform/core/field_traits.h"

namespace bl::physics_detail {

struct NamedFloat {
  const char* name;
  float* value;
};

// Reads {"name": number, ...}; unknown names and non-numbers are errors naming the key.
bool readFloatStruct(const Json& j, LoadContext& ctx, const char* what,
                     std::initializer_list<NamedFloat> fields);
Json writeFloatStruct(std::initializer_list<std::pair<const char*, float>> fields);

}  // namespace bl::physics_detail
