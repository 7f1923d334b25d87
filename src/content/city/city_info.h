#pragma once
// Sits on the city's root object: the generated city's data (for the mini-map's
// labels, the traffic set-up and tools) and the mini-map picture.
#include <memory>
#include <vector>

#include "content/city/city_map.h"
#include "content/city/city_model.h"
#include "platform/core/object.h"
#include "platform/core/type_registry.h"

namespace busline {

class CityInfo : public bl::Component {
 public:
  std::shared_ptr<const CityModel> model;
  CityMap map;
  // The node objects, by node index of the model's traffic network, for the traffic
  // set-up to attach its components to and link; and each node path's entry node.
  std::vector<bl::Ref<bl::Object>> pathNodes;
  std::vector<bl::Ref<bl::Object>> pathEntries;  // by node path index
  std::vector<bl::Ref<bl::Object>> aiNodes;

  static void describe(bl::TypeBuilder<CityInfo>&) {}
};

}  // namespace busline
