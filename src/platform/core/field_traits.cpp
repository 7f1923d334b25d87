#include "platform/core/field_traits.h"

#include "platform/core/engine.h"

namespace bl {

AssetLibrary& assetsOf(Engine& engine) { return engine.assets(); }

void deferObjectReference(const Json& j, LoadContext& ctx, LoadContext::Resolver assign) {
  if (!j.is_string() || !j.get<std::string>().starts_with("@")) {
    ctx.error("expected a reference \"@/path\", got " + j.dump());
    return;
  }
  ctx.deferReference(j.get<std::string>().substr(1), std::move(assign));
}

std::string referencePathOf(const Object* object) { return object ? "@/" + object->path() : ""; }

Component* findComponentByTypeName(Object& object, const std::string& typeName) {
  for (const auto& c : object.components()) {
    if (c->typeInfo() && c->typeInfo()->name == typeName) return c.get();
  }
  return nullptr;
}

namespace detail {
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
    out[i] = j[i].get<float>();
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
