#pragma once
// Finding a named part of a vehicle: a direct child first, else the first
// descendant of that name (depth first), active or not.
#include <string_view>

namespace bl {
class Object;
}

namespace busline {

bl::Object* findChildDeep(const bl::Object& root, std::string_view name);

}  // namespace busline
