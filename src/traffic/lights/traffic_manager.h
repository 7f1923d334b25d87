#pragma once
// A group of AI lights that go green together (one approach of a junction).
// Keeps the list of its lights whose last car is still near the junction, which
// the junction's control point waits on before handing the turn over.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class ESTrafficLghtCtrl;

class TrafficManager : public bl::Component {
 public:
  std::vector<bl::Ref<ESTrafficLghtCtrl>> trafficlights;
  bool play = false;                                // the group holds the turn
  float S_time = 0;                                 // s of green handed to the lights
  std::vector<bl::Ref<ESTrafficLghtCtrl>> Lastveh;  // lights whose last car is not clear yet
  bool Stop = false;

  void onCreate() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<TrafficManager>& t);
};

}  // namespace busline
