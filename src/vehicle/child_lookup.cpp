/*
 * Searches by recursion, testing all children of a node before descending into them; the root's
 * own name is not tested, and no match gives null.
 */
#include "vehicle/child_lookup.h"

#include "platform/core/object.h"

namespace busline {

bl::Object* findChildDeep(const bl::Object& root, std::string_view name) {
  const bl::Transform& t = root.transform();
  for (bl::Transform* child : t.children()) {
    if (child->object().name() == name) return &child->object();
  }
  for (bl::Transform* child : t.children()) {
    if (bl::Object* found = findChildDeep(child->object(), name)) return found;
  }
  return nullptr;
}

}  // namespace busline
