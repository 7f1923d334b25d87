#pragma once
// Who a collider belongs to. A car or the bus may sit deeper in the scene than
// at its root (the buses share a parent), so each test walks up the ancestors.
#include <string_view>

#include "platform/core/object.h"

namespace busline {

inline bool hasTaggedAncestor(const bl::Object& object, std::string_view tag) {
  for (const bl::Object* o = &object; o; o = o->parent()) {
    if (o->compareTag(tag)) return true;
  }
  return false;
}

inline bool hasAncestorNamed(const bl::Object& object, std::string_view name) {
  for (const bl::Object* o = &object; o; o = o->parent()) {
    if (o->name() == name) return true;
  }
  return false;
}

}  // namespace busline
