#pragma once
// How each field type is read from data, written for inspection and copied on
// clone. Modules add their own types by specialising FieldTraits.
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/asset_library.h"
#include "platform/core/engine_access.h"
#include "platform/core/load_context.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace bl {

class Object;
class Component;
using Json = nlohmann::json;

template <class T, class Enable = void>
struct FieldTraits;  // read(json, T&, ctx) -> bool; write(const T&) -> json; copy(from, to, map)

// Reads a reference path "@/a/b", "@../x", "@./x", "@child" with an optional
// ":Type" suffix, and calls `assign` with the object found once the file is built.
void deferObjectReference(const Json& j, LoadContext& ctx, LoadContext::Resolver assign);
std::string referencePathOf(const Object* object);

namespace detail {
// Every number read from data is finite and no larger in size than this: beyond it a value can only
// be a typing slip, and it would overflow or turn to NaN in the physics and the angle arithmetic.
inline constexpr double kMaxDataMagnitude = 1e9;

// Checks one JSON number against the type it goes into: integers that do not fit are refused rather
// than wrapped, floats must be finite and within kMaxDataMagnitude.
bool checkNumber(const Json& j, bool integral, double lowest, double highest, LoadContext& ctx);

template <class T>
bool readNumber(const Json& j, T& out, LoadContext& ctx) {
  double lowest = std::is_integral_v<T> ? static_cast<double>(std::numeric_limits<T>::lowest()) : -kMaxDataMagnitude;
  double highest = std::is_integral_v<T> ? static_cast<double>(std::numeric_limits<T>::max()) : kMaxDataMagnitude;
  if (!checkNumber(j, std::is_integral_v<T>, lowest, highest, ctx)) return false;
  out = j.get<T>();
  return true;
}
bool readFloats(const Json& j, float* out, int count, LoadContext& ctx);
// True when every number in `j` (itself, or the items of a list, one level deep) lies in [minimum, maximum];
// other values are left to the field's own reader.
bool checkNumbersWithin(const Json& j, double minimum, double maximum, LoadContext& ctx);
}  // namespace detail

template <class T>
struct DefaultCopy {
  static void copy(const T& from, T& to, const CloneMap&) { to = from; }
};

template <>
struct FieldTraits<bool> : DefaultCopy<bool> {
  static constexpr const char* kind = "bool";
  static bool read(const Json& j, bool& out, LoadContext& ctx) {
    if (!j.is_boolean()) {
      ctx.error("expected true or false, got " + j.dump());
      return false;
    }
    out = j.get<bool>();
    return true;
  }
  static Json write(bool v) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> : DefaultCopy<T> {
  static constexpr const char* kind = std::is_integral_v<T> ? "int" : "float";
  static bool read(const Json& j, T& out, LoadContext& ctx) { return detail::readNumber(j, out, ctx); }
  static Json write(T v) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> : DefaultCopy<T> {
  static constexpr const char* kind = "enum";
  static bool read(const Json& j, T& out, LoadContext& ctx) {
    int v = 0;
    if (!detail::readNumber(j, v, ctx)) return false;
    out = static_cast<T>(v);
    return true;
  }
  static Json write(T v) { return static_cast<int>(v); }
};

template <>
struct FieldTraits<std::string> : DefaultCopy<std::string> {
  static constexpr const char* kind = "string";
  static bool read(const Json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) {
      ctx.error("expected a string, got " + j.dump());
      return false;
    }
    out = j.get<std::string>();
    return true;
  }
  static Json write(const std::string& v) { return v; }
};

template <>
struct FieldTraits<Vec2> : DefaultCopy<Vec2> {
  static constexpr const char* kind = "vec2";
  static bool read(const Json& j, Vec2& out, LoadContext& ctx) { return detail::readFloats(j, &out.x, 2, ctx); }
  static Json write(Vec2 v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Vec3> : DefaultCopy<Vec3> {
  static constexpr const char* kind = "vec3";
  static bool read(const Json& j, Vec3& out, LoadContext& ctx) { return detail::readFloats(j, &out.x, 3, ctx); }
  static Json write(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldTraits<Vec4> : DefaultCopy<Vec4> {
  static constexpr const char* kind = "vec4";
  static bool read(const Json& j, Vec4& out, LoadContext& ctx) { return detail::readFloats(j, &out.x, 4, ctx); }
  static Json write(Vec4 v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quat> : DefaultCopy<Quat> {
  static constexpr const char* kind = "rotation";
  static bool read(const Json& j, Quat& out, LoadContext& ctx);
  static Json write(Quat v);
};

// Colours: [r, g, b] or [r, g, b, a] from 0 to 1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> : DefaultCopy<Color> {
  static constexpr const char* kind = "color";
  static bool read(const Json& j, Color& out, LoadContext& ctx);
  static Json write(Color v);
};

template <>
struct FieldTraits<Ref<Object>> {
  static constexpr const char* kind = "object";
  static bool read(const Json& j, Ref<Object>& out, LoadContext& ctx) {
    if (j.is_null()) {
      out = nullptr;
      return true;
    }
    deferObjectReference(j, ctx, [&out](Object& o, const std::string&, LoadContext&) { out = &o; });
    return true;
  }
  static Json write(const Ref<Object>& v) { return v ? Json(referencePathOf(v.get())) : Json(); }
  static void copy(const Ref<Object>& from, Ref<Object>& to, const CloneMap& map) { to = map.remap(from.get()); }
};

// A reference to a component: "@/path:TypeName". The type name is optional when
// the field's own type is registered.
Component* findComponentByTypeName(Object& object, const std::string& typeName);
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr const char* kind = "component";
  static bool read(const Json& j, Ref<T>& out, LoadContext& ctx) {
    if (j.is_null()) {
      out = nullptr;
      return true;
    }
    deferObjectReference(j, ctx, [&out](Object& o, const std::string& typeName, LoadContext& c) {
      Component* found = typeName.empty() ? static_cast<Component*>(o.getComponent<T>())
                                          : findComponentByTypeName(o, typeName);
      T* typed = dynamic_cast<T*>(found);
      if (!typed) {
        c.error("object '" + o.path() + "' has no component " + (typeName.empty() ? "of the field's type" : typeName));
      }
      out = typed;
    });
    return true;
  }
  static Json write(const Ref<T>& v) {
    return v ? Json(referencePathOf(&v->object()) + ":" + v->typeName()) : Json();
  }
  static void copy(const Ref<T>& from, Ref<T>& to, const CloneMap& map) { to = map.remap(from.get()); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static constexpr const char* kind = "list";
  static bool read(const Json& j, std::vector<T>& out, LoadContext& ctx) {
    if (!j.is_array()) {
      ctx.error("expected a list, got " + j.dump());
      return false;
    }
    out.clear();
    out.reserve(j.size());
    std::string base = ctx.pointer();
    // Reserve first: deferred references keep the address of each element.
    out.resize(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.setPointer(base + "/" + std::to_string(i));
      ok = FieldTraits<T>::read(j[i], out[i], ctx) && ok;
    }
    ctx.setPointer(base);
    return ok;
  }
  static Json write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldTraits<T>::write(e));
    return a;
  }
  static void copy(const std::vector<T>& from, std::vector<T>& to, const CloneMap& map) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) FieldTraits<T>::copy(from[i], to[i], map);
  }
};

// Shared assets ("clip:horn", "material:busGlass"): any type that names its kind.
template <class T>
struct FieldTraits<std::shared_ptr<T>, std::void_t<decltype(T::kAssetKind)>> : DefaultCopy<std::shared_ptr<T>> {
  static constexpr const char* kind = "asset";
  static bool read(const Json& j, std::shared_ptr<T>& out, LoadContext& ctx) {
    if (j.is_null()) {
      out = nullptr;
      return true;
    }
    if (!j.is_string()) {
      ctx.error(std::string("expected an asset name \"") + T::kAssetKind + ":...\", got " + j.dump());
      return false;
    }
    std::string text = j.get<std::string>();
    std::string prefix = std::string(T::kAssetKind) + ":";
    if (text.rfind(prefix, 0) != 0) {
      ctx.error("expected an asset of kind '" + std::string(T::kAssetKind) + "', got \"" + text + "\"");
      return false;
    }
    std::string error;
    out = assetsOf(ctx.engine()).template get<T>(text.substr(prefix.size()), &error);
    if (!out) ctx.error(error);
    return out != nullptr;
  }
  static Json write(const std::shared_ptr<T>& v) {
    return v ? Json(std::string(T::kAssetKind) + ":" + v->assetName) : Json();
  }
};

}  // namespace bl
