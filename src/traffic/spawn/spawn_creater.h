#pragma once
// Places two spawn points on every AI node path of three nodes or more: on
// the first node, aimed at the second, and on the middle node, aimed at the
// one after it; then sizes the car pool of the manager on its object to match.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class SpawnCreater : public bl::Component {
 public:
  bl::Ref<bl::Object> paths;  // each child is a path whose child 0 holds its nodes in order
  std::string spawnObj;       // template path of a spawn point
  float density = 1;          // share of the paths that get spawn points, 0..1

  void onCreate() override;

  static void describe(bl::TypeBuilder<SpawnCreater>& t);

 private:
  void place(bl::Transform& node, bl::Transform& target);
};

}  // namespace busline
