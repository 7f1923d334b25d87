#pragma once
// Named-message arguments: at most one, of a small fixed set of types.
#include <string>
#include <variant>

#include "platform/core/ref.h"
#include "platform/math/vec.h"

namespace bl {

class Object;

enum class ArgType { None, Bool, Int, Float, String, Vec3, Object };

using MessageArg = std::variant<std::monostate, bool, int, float, std::string, Vec3, Ref<Object>>;

const char* argTypeName(ArgType type);
ArgType argTypeOf(const MessageArg& arg);

}  // namespace bl
