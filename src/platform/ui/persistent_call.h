#pragma once
// A call stored in data: a target object, a method name and an optional
// constant argument, run on every component of the target that registered
// the method, active or not (a button may switch on the very object whose
// method it calls). In data:
//
//   {"target": "@/Level Manager", "method": "ShowItems"}
//   {"target": "@/HUD", "method": "ControlsClicked", "arg": 2}
//   {"target": "@/InputManager", "method": "AcceleratorDown", "arg": "@../Pedal"}
//
// A plain "arg" is a bool, a whole number (int), a number (float), "@path"
// (an object), any other string, or [x, y, z]; {"string": "@x"}, {"float": 2},
// {"int": 2}, {"bool": true}, {"object": "@x"}, {"vec3": [..]} say the type.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/field_traits.h"
#include "platform/core/message.h"
#include "platform/core/ref.h"

namespace bl {

class Engine;
class Object;

struct PersistentCall {
  Ref<Object> target;
  std::string method;
  std::optional<MessageArg> arg;  // none: the event's own value, if it has one and the method takes it

  // `where` names the event for error messages ("button '/Canvas/Ok' onClick").
  // Returns how many components ran the method.
  int invoke(Engine& engine, const std::string& where, const std::optional<MessageArg>& eventValue = {}) const;
};

// Runs every call in order.
void invokeAll(const std::vector<PersistentCall>& calls, Engine& engine, const std::string& where,
               const std::optional<MessageArg>& eventValue = {});

template <>
struct FieldTraits<PersistentCall> {
  static constexpr const char* kind = "call";
  static bool read(const Json& j, PersistentCall& out, LoadContext& ctx);
  static Json write(const PersistentCall& v);
  static void copy(const PersistentCall& from, PersistentCall& to, const CloneMap& map);
};

}  // namespace bl
