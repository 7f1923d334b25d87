/*
 * Turns JSON values into checked field values and rotations, colours and object references back
 * into JSON. The readers in the header come here: numbers pass through checkNumber before they are
 * converted, and vectors, rotations and colours go through readFloats, which checks element by
 * element. A refused value records its message in the LoadContext. References cannot be looked up
 * while the tree is still being built, so they are queued with an assign callback that
 * resolveReferences calls later.
 */
#include "platform/core/field_traits.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/core/engine.h"

namespace bl {

AssetLibrary& assetsOf(Engine& engine) { return engine.assets(); }

// Strips only the "@": "@/a/b:Type" is queued as "/a/b:Type", where the leading slash means a
// search from the top level, while "@child" becomes "child" and starts at the current object. On a
// malformed value assign is never called, so the field keeps what it held.
void deferObjectReference(const Json& j, LoadContext& ctx, LoadContext::Resolver assign) {
  if (!j.is_string() || !j.get<std::string>().starts_with("@")) {
    ctx.error("expected a reference \"@/path\", got " + j.dump());
    return;
  }
  ctx.deferReference(j.get<std::string>().substr(1), std::move(assign));
}

std::string referencePathOf(const Object* object) { return object ? "@/" + object->path() : ""; }

// The first match in component order wins, and components with no registered type are passed over.
// Null tells the caller to report the missing component.
Component* findComponentByTypeName(Object& object, const std::string& typeName) {
  for (const auto& c : object.components()) {
    if (c->typeInfo() && c->typeInfo()->name == typeName) return c.get();
  }
  return nullptr;
}

namespace detail {
namespace {
// Limits read best as 0, 100 or 1e+09 rather than 0.0 or 1000000000.0.
std::string formatLimit(double v) {
  char text[32];
  // Ten significant digits show the limits of a 32-bit int in full (2147483647), while those of
  // int64 shorten to 9.223372037e+18.
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}
}  // namespace

bool checkNumber(const Json& j, bool integral, double lowestValue, double highestValue, LoadContext& ctx) {
  // long double holds every 64-bit integer exactly, so the limits of int64 and uint64 compare right.
  auto lowest = static_cast<long double>(lowestValue);
  auto highest = static_cast<long double>(highestValue);
  // As a double the int64 maximum rounds up to 9223372036854775808, one too many, so the exact
  // limit replaces it. A uint64 limit passes this test too and is then corrected by the next line.
  if (integral && highestValue >= 9e18) highest = static_cast<long double>(std::numeric_limits<std::int64_t>::max());
  if (integral && highestValue >= 1.8e19) highest = static_cast<long double>(std::numeric_limits<std::uint64_t>::max());
  if (!j.is_number()) {
    ctx.error("expected a number, got " + j.dump());
    return false;
  }
  if (integral && !j.is_number_integer()) {
    ctx.error("expected a whole number, got " + j.dump());
    return false;
  }
  // Read as the widest type JSON gives, so that 4294967298 is seen as itself and not as 2.
  bool fits = false;
  // This test must come first: is_number_integer is also true for unsigned values, and reading a
  // huge one as int64 would turn it negative. The lower limit needs no check here, as it is never
  // above zero for the types readNumber passes.
  if (j.is_number_unsigned()) {
    fits = static_cast<long double>(j.get<std::uint64_t>()) <= highest;
  } else if (j.is_number_integer()) {
    auto v = static_cast<long double>(j.get<std::int64_t>());
    fits = v >= lowest && v <= highest;
  } else {
    double v = j.get<double>();
    fits = std::isfinite(v) && v >= static_cast<double>(lowest) && v <= static_cast<double>(highest);
  }
  if (!fits) {
    ctx.error("number " + j.dump() + " is out of range (" + formatLimit(lowestValue) + " to " + formatLimit(highestValue) + ")");
    return false;
  }
  return true;
}

// Stops at the first number outside the limits, so a list gives at most one error: with limits 0
// and 1, [0.5, 2, 3] reports only the 2. An empty list passes.
bool checkNumbersWithin(const Json& j, double minimum, double maximum, LoadContext& ctx) {
  auto within = [&](const Json& v) {
    if (!v.is_number()) return true;
    double d = v.get<double>();
    if (std::isfinite(d) && d >= minimum && d <= maximum) return true;
    ctx.error("value " + v.dump() + " is out of range (" + formatLimit(minimum) + " to " + formatLimit(maximum) + ")");
    return false;
  };
  if (!j.is_array()) return within(j);
  for (const Json& item : j) {
    if (!within(item)) return false;
  }
  return true;
}

// `out` must point at `count` consecutive floats. Elements before a failing one are already
// stored, which is why the rotation and colour readers fill a local first and assign only on
// success.
bool readFloats(const Json& j, float* out, int count, LoadContext& ctx) {
  if (!j.is_array() || static_cast<int>(j.size()) != count) {
    ctx.error("expected a list of " + std::to_string(count) + " numbers, got " + j.dump());
    return false;
  }
  for (int i = 0; i < count; ++i) {
    if (!j[i].is_number()) {
      ctx.error("expected a list of " + std::to_string(count) + " numbers, got " + j.dump());
      return false;
    }
    if (!readNumber(j[i], out[i], ctx)) return false;
  }
  return true;
}
}  // namespace detail

bool FieldTraits<Quat>::read(const Json& j, Quat& out, LoadContext& ctx) {
  Vec3 euler;
  if (!detail::readFloats(j, &euler.x, 3, ctx)) return false;
  out = fromEuler(euler);
  return true;
}

Json FieldTraits<Quat>::write(Quat v) { return FieldTraits<Vec3>::write(toEuler(v)); }

bool FieldTraits<Color>::read(const Json& j, Color& out, LoadContext& ctx) {
  if (j.is_string()) {
    bool ok = false;
    Color c = fromHex(j.get<std::string>(), &ok);
    if (!ok) {
      ctx.error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + j.dump());
      return false;
    }
    out = c;
    return true;
  }
  // Alpha starts at 1 so that a list of three leaves the colour opaque. A list of any other length
  // goes to the four-number read, whose error then asks for 4.
  float v[4] = {0, 0, 0, 1};
  if (j.is_array() && j.size() == 3) {
    if (!detail::readFloats(j, v, 3, ctx)) return false;
  } else if (!detail::readFloats(j, v, 4, ctx)) {
    return false;
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

Json FieldTraits<Color>::write(Color v) { return Json::array({v.r, v.g, v.b, v.a}); }

}  // namespace bl
