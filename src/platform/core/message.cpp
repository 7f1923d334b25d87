/*
 * Maps a message argument to its type tag, and a tag to readable text.
 */
#include "platform/core/message.h"

namespace bl {

const char* argTypeName(ArgType type) {
  switch (type) {
    case ArgType::None: return "none";
    case ArgType::Bool: return "bool";
    case ArgType::Int: return "int";
    case ArgType::Float: return "float";
    case ArgType::String: return "string";
    case ArgType::Vec3: return "vector";
    case ArgType::Object: return "object";
  }
  return "?";
}

// The variant's index is used as the enum value, so both lists must keep the same order: a float
// has index 3, which is ArgType::Float.
ArgType argTypeOf(const MessageArg& arg) { return static_cast<ArgType>(arg.index()); }

}  // namespace bl
