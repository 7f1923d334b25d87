/*
 * Reads, writes, clones and runs method calls kept in data. Loading fills the target, method and
 * argument from JSON, with object arguments filled in later through the load context. At run time
 * invokeAll walks a list and invoke looks the method up on each of the target's components,
 * sending either the stored argument or the event's value. Writing picks forms that load back with
 * the same argument type, and copying sends object references through the clone map. Problems are
 * reported through the load context or the engine log.
 */
#include "platform/ui/persistent_call.h"

#include "platform/core/engine.h"

namespace bl {
namespace {

// An "arg" that is a reference: resolved once the whole file is built.
void readObjectArg(const Json& j, PersistentCall& out, LoadContext& ctx) {
  // Stores an empty reference first, so the argument already counts as given before the object is
  // known. The deferred step writes through a reference to `out`, which must therefore stay at the
  // same address until references are resolved.
  out.arg = MessageArg(Ref<Object>());
  deferObjectReference(j, ctx, [&out](Object& o, const std::string&, LoadContext&) {
    out.arg = MessageArg(Ref<Object>(&o));
  });
}

bool readTypedArg(const std::string& type, const Json& value, PersistentCall& out, LoadContext& ctx) {
  if (type == "bool") {
    bool b = false;
    if (!FieldTraits<bool>::read(value, b, ctx)) return false;
    out.arg = MessageArg(b);
  } else if (type == "int") {
    int i = 0;
    if (!FieldTraits<int>::read(value, i, ctx)) return false;
    out.arg = MessageArg(i);
  } else if (type == "float") {
    float f = 0;
    if (!FieldTraits<float>::read(value, f, ctx)) return false;
    out.arg = MessageArg(f);
  } else if (type == "string") {
    std::string s;
    if (!FieldTraits<std::string>::read(value, s, ctx)) return false;
    out.arg = MessageArg(s);
  } else if (type == "vec3") {
    Vec3 v;
    if (!FieldTraits<Vec3>::read(value, v, ctx)) return false;
    out.arg = MessageArg(v);
  } else if (type == "object") {
    readObjectArg(value, out, ctx);
  } else {
    ctx.error("unknown argument type '" + type + "' (bool, int, float, string, vec3 or object)");
    return false;
  }
  return true;
}

bool readArg(const Json& j, PersistentCall& out, LoadContext& ctx) {
  if (j.is_null()) {
    out.arg.reset();
  } else if (j.is_boolean()) {
    out.arg = MessageArg(j.get<bool>());
  } else if (j.is_number_integer()) {
    // Integers are tested before numbers in general because is_number() is true for both: 2
    // becomes an int and 2.5 a float.
    out.arg = MessageArg(j.get<int>());
  } else if (j.is_number()) {
    out.arg = MessageArg(j.get<float>());
  } else if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // A leading "@" makes the text a path. Literal text that starts with "@" needs the {"string":
    // "@x"} form, which goes through readTypedArg instead.
    if (s.starts_with("@")) readObjectArg(j, out, ctx);
    else out.arg = MessageArg(s);
  } else if (j.is_array()) {
    return readTypedArg("vec3", j, out, ctx);
  } else if (j.is_object() && j.size() == 1) {
    // Exactly one key is required, since the key is the type name and its value is the argument:
    // {"float": 2} reads as the float 2.
    return readTypedArg(j.begin().key(), j.begin().value(), out, ctx);
  } else {
    ctx.error("expected an argument (bool, number, string, \"@path\", [x, y, z] or {\"type\": value}), got " +
              j.dump());
    return false;
  }
  return true;
}

Json writeArg(const MessageArg& arg) {
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        // A null reference and an empty argument are both written as JSON null. Strings keep their
        // type tag because a bare "@x" would be read back as an object path. Bools and ints need
        // no tag.
        if constexpr (std::is_same_v<T, std::monostate>) return Json();
        else if constexpr (std::is_same_v<T, Vec3>) return Json::array({v.x, v.y, v.z});
        else if constexpr (std::is_same_v<T, Ref<Object>>) return v ? Json(referencePathOf(v.get())) : Json();
        else if constexpr (std::is_same_v<T, float>) return Json{{"float", v}};
        else if constexpr (std::is_same_v<T, std::string>) return Json{{"string", v}};
        else return Json(v);
      },
      arg);
}

}  // namespace

int PersistentCall::invoke(Engine& engine, const std::string& where, const std::optional<MessageArg>& eventValue) const {
  Object* receiver = target.get();
  if (!receiver) {
    engine.log().error(where + ": the target of '" + method + "' is not set or is gone");
    return 0;
  }
  if (method.empty()) {
    engine.log().error(where + ": a call to '" + receiver->path() + "' names no method");
    return 0;
  }
  // Components may be added or removed by the calls themselves: keep handles.
  std::vector<Ref<Component>> components;
  // Handles are gathered before the first call, so a method that adds components does not get them
  // called in this round, and one that is destroyed leaves a null handle that the loop skips.
  for (const auto& c : receiver->components()) components.emplace_back(c.get());
  int ran = 0, withMethod = 0;
  for (const Ref<Component>& ref : components) {
    Component* c = ref.get();
    if (!c || !c->typeInfo()) continue;
    const MessageInfo* m = c->typeInfo()->message(method);
    if (!m) continue;
    ++withMethod;
    // The stored argument wins over the event's value. The event's value is passed only to a
    // method that declares an argument, so with no stored argument a method without one gets the
    // empty MessageArg.
    MessageArg sent;
    if (arg) sent = *arg;
    else if (eventValue && m->arg != ArgType::None) sent = *eventValue;
    // Finding the method and running it are counted apart: if two components have it and one call
    // fails, the result is 1 and the error below is not logged.
    if (engine.callMethod(*c, method, sent)) ++ran;
  }
  if (withMethod == 0) {
    engine.log().error(where + ": no component of '" + receiver->path() + "' has a method '" + method + "'");
  }
  return ran;
}

void invokeAll(const std::vector<PersistentCall>& calls, Engine& engine, const std::string& where,
               const std::optional<MessageArg>& eventValue) {
  // A call may change the list (a clone, a reload): walk a copy.
  const std::vector<PersistentCall> copy = calls;
  for (const PersistentCall& call : copy) call.invoke(engine, where, eventValue);
}

bool FieldTraits<PersistentCall>::read(const Json& j, PersistentCall& out, LoadContext& ctx) {
  if (!j.is_object()) {
    ctx.error("expected a call {\"target\": \"@path\", \"method\": \"Name\"}, got " + j.dump());
    return false;
  }
  bool ok = true;
  const std::string base = ctx.pointer();
  for (const auto& [key, value] : j.items()) {
    // The pointer follows the key being read, so that errors name the exact place in the data.
    ctx.setPointer(base + "/" + key);
    if (key == "target") {
      // The read stands left of `&& ok` so that it still runs after an earlier failure, and one
      // load reports the errors of all keys.
      ok = FieldTraits<Ref<Object>>::read(value, out.target, ctx) && ok;
    } else if (key == "method") {
      ok = FieldTraits<std::string>::read(value, out.method, ctx) && ok;
    } else if (key == "arg") {
      ok = readArg(value, out, ctx) && ok;
    } else {
      ctx.error("unknown key '" + key + "' in a call (target, method, arg)");
      ok = false;
    }
  }
  // Back to the call itself before the check for missing keys, which concerns the whole object.
  ctx.setPointer(base);
  if (!j.contains("target") || !j.contains("method")) {
    ctx.error("a call needs \"target\" and \"method\"");
    ok = false;
  }
  return ok;
}

Json FieldTraits<PersistentCall>::write(const PersistentCall& v) {
  Json j{{"target", FieldTraits<Ref<Object>>::write(v.target)}, {"method", v.method}};
  if (v.arg) j["arg"] = writeArg(*v.arg);
  return j;
}

void FieldTraits<PersistentCall>::copy(const PersistentCall& from, PersistentCall& to, const CloneMap& map) {
  to.target = map.remap(from.target.get());
  to.method = from.method;
  to.arg = from.arg;
  if (to.arg) {
    // The plain copy above still refers to the source's object, so a reference inside the argument
    // is remapped just as the target is.
    if (auto* ref = std::get_if<Ref<Object>>(&*to.arg)) *ref = map.remap(ref->get());
  }
}

}  // namespace bl
