#pragma once
// Reads one value of a live object for a script's "sample" line:
//   "component": "Object",    "field": activeInHierarchy | activeSelf | name | tag
//   "component": "Transform", "field": position | rotation | localPosition | localRotation | localScale |
//   forward
//                              (rotations as Euler angles in degrees, 0 to 360)
//   "component": any component type, "field": a registered field, a read-only readout, or "enabled".
#include <string>

#include <nlohmann/json.hpp>

namespace bl {

class Object;

// The value, or null with `error` saying what is missing.
nlohmann::json readSample(Object& object, const std::string& component, const std::string& field,
                          std::string& error);

}  // namespace bl
