#pragma once
// The physics layers by name and which of them meet, from data:
//   "layers": ["Default", ..., "TrafficNode"]          (index = layer number)
//   "rules":  ["TrafficNode only NodeDetector",       a layer meets only these
//              "BusTrigger never TrafficSensor"]      two layers never meet
// Applied when the object is created; a rule naming an unknown layer, or of
// another shape, is logged with the rule and the object and skipped.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/physics/layer_matrix.h"

namespace busline {

class PhysicsLayerSettings : public bl::Component {
 public:
  std::vector<std::string> layers;  // names; empty ones are unused layers
  std::vector<std::string> rules;

  // -1 when no layer has that name.
  int layerIndex(const std::string& name) const;
  void apply();

  void onCreate() override;

  static void describe(bl::TypeBuilder<PhysicsLayerSettings>& t);

 private:
  void applyRule(const std::string& rule, bl::LayerMatrix& matrix);
  void reject(const std::string& rule, const std::string& why);
};

}  // namespace busline
