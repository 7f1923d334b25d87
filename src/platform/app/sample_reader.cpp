/*
 * Reads one value from an object by component and field name and returns it as JSON. readSample
 * serves "Object" and "Transform" from fixed tables of getters and asks the type information of
 * any other component. A failure returns null and fills `error`, which is left untouched on
 * success, so a caller that tests it must pass it in empty.
 */
#include "platform/app/sample_reader.h"

#include <functional>
#include <map>

#include "platform/core/component.h"
#include "platform/core/field_traits.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/type_registry.h"

namespace bl {

using Json = nlohmann::json;

namespace {

Json vec(Vec3 v) {
  return FieldTraits<Vec3>::write(v);
}

// The map is sorted, so the known names in an error message come in alphabetical order.
template <class Of>
using Readers = std::map<std::string, std::function<Json(const Of&)>, std::less<>>;

const Readers<Object>& objectReaders() {
  static const Readers<Object> readers = {
      {"activeInHierarchy", [](const Object& o) { return Json(o.activeInHierarchy()); }},
      {"activeSelf", [](const Object& o) { return Json(o.activeSelf()); }},
      {"name", [](const Object& o) { return Json(o.name()); }},
      {"tag", [](const Object& o) { return Json(o.tag()); }},
  };
  return readers;
}

const Readers<Transform>& transformReaders() {
  // Built on the first call and shared afterwards. Both rotations are read as Euler angles, three
  // numbers like the other vectors.
  static const Readers<Transform> readers = {
      {"position", [](const Transform& t) { return vec(t.position()); }},
      {"rotation", [](const Transform& t) { return vec(t.eulerAngles()); }},
      {"localPosition", [](const Transform& t) { return vec(t.localPosition()); }},
      {"localRotation", [](const Transform& t) { return vec(t.localEulerAngles()); }},
      {"localScale", [](const Transform& t) { return vec(t.localScale()); }},
      {"forward", [](const Transform& t) { return vec(t.forward()); }},
  };
  return readers;
}

template <class Of>
Json readWith(const Readers<Of>& readers, const Of& of, const std::string& component,
              const std::string& field, std::string& error) {
  auto it = readers.find(field);
  if (it != readers.end()) return it->second(of);
  std::string known;
  for (const auto& [name, read] : readers) known += (known.empty() ? "" : ", ") + name;
  // Asking an Object for 'x' ends in "(it has activeInHierarchy, activeSelf, name, tag)".
  error = component + " has no field '" + field + "' (it has " + known + ")";
  return nullptr;
}

}  // namespace

Json readSample(Object& object, const std::string& component, const std::string& field, std::string& error) {
  if (component == "Object")
    return readWith(objectReaders(), static_cast<const Object&>(object), component, field, error);
  if (component == "Transform")
    return readWith(transformReaders(), static_cast<const Transform&>(object.transform()), component, field,
                    error);
  Component* c = findComponentByTypeName(object, component);
  if (!c) {
    error = "'" + object.path() + "' has no component " + component;
    return nullptr;
  }
  const TypeInfo* type = c->typeInfo();
  // Declared fields win over readouts, and both over the built-in "enabled" below, which also
  // works for a component without type information.
  if (const FieldInfo* f = type ? type->field(field) : nullptr) return f->write(*c);
  if (const ReadoutInfo* r = type ? type->readout(field) : nullptr) return r->read(*c);
  if (field == "enabled") return c->enabled();
  error = component + " has no field or readout '" + field + "'";
  return nullptr;
}

}  // namespace bl
