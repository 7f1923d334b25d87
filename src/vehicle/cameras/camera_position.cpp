/*
 * Reads and writes a camera placement as a JSON object through one table that pairs each key with
 * a pointer to its field. Reading, writing and the list of known keys in the error text walk the
 * same table, so a new field needs only its entry there. Reading fills a copy and hands it over
 * only when every key was good.
 */
#include "vehicle/cameras/camera_position.h"

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace bl {

namespace {

using busline::CameraPosition;
using Slot = std::variant<bool*, float*, int*, Vec3*>;

struct Entry {
  const char* name;
  Slot slot;
};

// The slots point into `p`, so the entries hold only while that object stays alive and in place.
std::vector<Entry> entriesOf(CameraPosition& p) {
  return {{"isStatic", &p.isStatic},
          {"xOffset", &p.xOffset},
          {"yOffset", &p.yOffset},
          {"zOffset", &p.zOffset},
          {"rotationThreshold", &p.rotationThreshold},
          {"cameraRotationSpeed", &p.cameraRotationSpeed},
          {"cameraRotationOffset", &p.cameraRotationOffset},
          {"canShake", &p.canShake},
          {"amplitude", &p.amplitude},
          {"frequency", &p.frequency},
          {"octaves", &p.octaves},
          {"persistance", &p.persistance},
          {"lacunarity", &p.lacunarity},
          {"burstFrequency", &p.burstFrequency},
          {"burstContrast", &p.burstContrast}};
}

bool readSlot(const Json& value, Slot slot, LoadContext& ctx) {
  return std::visit(
      [&](auto* target) {
        return FieldTraits<std::remove_pointer_t<decltype(target)>>::read(value, *target, ctx);
      },
      slot);
}

}  // namespace

bool FieldTraits<CameraPosition>::read(const Json& j, CameraPosition& out, LoadContext& ctx) {
  if (!j.is_object()) {
    ctx.error("expected a camera position (an object of named values), got " + j.dump());
    return false;
  }
  // Starts from the caller's values, so a key left out keeps what `out` held.
  CameraPosition p = out;
  const std::vector<Entry> entries = entriesOf(p);
  const std::string base = ctx.pointer();
  bool ok = true;
  for (const auto& [key, value] : j.items()) {
    const Entry* entry = nullptr;
    for (const Entry& e : entries) {
      if (key == e.name) entry = &e;
    }
    ctx.setPointer(base + "/" + key);
    if (!entry) {
      std::string known;
      for (const Entry& e : entries) known += std::string(known.empty() ? "" : ", ") + e.name;
      ctx.error("unknown key '" + key + "' of a camera position (known: " + known + ")");
      ok = false;
    } else {
      // The read stands before `&& ok`, so after one bad key the later ones are still read and
      // reported.
      ok = readSlot(value, entry->slot, ctx) && ok;
    }
  }
  if (ok && p.octaves < 1) {
    ctx.setPointer(base + "/octaves");
    ctx.error("a camera position needs octaves of at least 1, got " + std::to_string(p.octaves));
    ok = false;
  }
  // The loop leaves the pointer at the last key, so it goes back to the placement on failure too.
  ctx.setPointer(base);
  if (ok) out = p;
  return ok;
}

Json FieldTraits<CameraPosition>::write(const CameraPosition& v) {
  // The slots are non-const pointers, so the table is built over a copy.
  CameraPosition copy = v;
  Json out = Json::object();
  for (const Entry& e : entriesOf(copy)) {
    out[e.name] = std::visit(
        [](auto* target) { return FieldTraits<std::remove_pointer_t<decltype(target)>>::write(*target); },
        e.slot);
  }
  return out;
}

}  // namespace bl
