/*
 * Puts the AI traffic's components on city objects that already exist and fills in their links
 * from the city model. Model and scene are matched by position: network node i belongs to
 * aiNodes[i], and approach a of a junction to child a of its lights object. Signals get a further
 * tree of their own under the holder, in which a control point has a list of managers and each
 * manager the light controllers of one group.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "content/city/city_model.h"
#include "platform/core/engine.h"
#include "platform/math/mathf.h"
#include "traffic/lights/es_traffic_control_point.h"
#include "traffic/lights/es_traffic_lght_ctrl.h"
#include "traffic/lights/traffic_manager.h"
#include "traffic/network/es_node_manager.h"
#include "traffic/network/es_node_system.h"
#include "traffic/setup/traffic_wiring.h"

namespace busline {

namespace {

constexpr float kOppositeTolerance = 35;  // deg: approaches this close to facing each other share a turn

// Gives null for an index outside the list, so a node without a successor ends up with a null link
// instead of a read past the end.
bl::Object* nodeObject(const std::vector<bl::Ref<bl::Object>>& nodes, int index) {
  return index >= 0 && index < static_cast<int>(nodes.size()) ? nodes[index].get() : nullptr;
}

// Opposite approaches of a junction go green together; the rest on their own. In clockwise order.
std::vector<std::vector<int>> approachGroups(const Junction& j) {
  std::vector<std::vector<int>> groups;
  std::vector<bool> taken(j.approaches.size(), false);
  for (size_t a = 0; a < j.approaches.size(); ++a) {
    if (taken[a]) continue;
    taken[a] = true;
    std::vector<int> group{static_cast<int>(a)};
    for (size_t b = a + 1; b < j.approaches.size(); ++b) {
      // Adding 180 makes the difference 0 for approaches that face each other: headings 10 and 200
      // give deltaAngle(10, 380) = 10 and share a group, while headings 0 and 90 are 90 off and do
      // not.
      const float turn = bl::deltaAngle(j.approaches[a].heading, j.approaches[b].heading + 180);
      if (!taken[b] && std::fabs(turn) < kOppositeTolerance) {
        taken[b] = true;
        group.push_back(static_cast<int>(b));
        // One partner is enough: headings 0, 90, 180 and 270 become {0, 2} and {1, 3}, and no
        // group exceeds two.
        break;
      }
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

bl::Object* lamp(bl::Object& light, const char* name) {
  bl::Transform* t = light.transform().find(name);
  return t ? &t->object() : nullptr;
}

}  // namespace

void wireAiNetwork(const CityInfo& city) {
  const TrafficNetwork& net = city.model->traffic;
  for (size_t i = 0; i < net.nodes().size(); ++i) {
    bl::Object* o = nodeObject(city.aiNodes, static_cast<int>(i));
    if (!o) continue;
    const TrafficNode& n = net.nodes()[i];
    auto* node = o->addComponent<ESNodeManager>();
    node->NextNode = nodeObject(city.aiNodes, n.next);
    for (int b : n.branches) {
      if (bl::Object* branch = nodeObject(city.aiNodes, b)) node->ConnectedNode.emplace_back(branch);
    }
  }
  bl::Transform* ai = city.object().transform().find("AI Traffic");
  if (!ai) return;
  for (const char* set : {"AI Paths", "AI Links"}) {
    bl::Transform* paths = ai->find(set);
    if (!paths) continue;
    for (bl::Transform* path : paths->children()) {
      if (bl::Transform* nodes = path->child(0)) nodes->object().addComponent<ESNodeSystem>()->collectNodes();
    }
  }
}

void wireAiSignals(const CityInfo& city, bl::Object& holder, const SignalTiming& timing) {
  bl::Transform* lights = city.object().transform().find("Traffic Lights");
  if (!lights) return;
  bl::Engine& engine = holder.engine();
  const auto& junctions = city.model->junctions;
  for (size_t index = 0; index < junctions.size(); ++index) {
    const Junction& j = junctions[index];
    if (!j.signalled) continue;
    // The numbering counts unsignalled junctions too, so index 4 is Junction 5 whatever came
    // before it.
    const std::string name = "Junction " + std::to_string(index + 1);
    bl::Transform* junction = lights->find(name);
    if (!junction) continue;
    // Created switched off, so the control point becomes active only after its timing and managers
    // have been filled in below.
    bl::Object* point = engine.createObject(name, &holder.transform(), false);
    auto* control = point->addComponent<ESTrafficControlPoint>();
    control->cooldowntime = timing.aiTurn;
    control->slowdowntime = timing.aiAmber;
    for (const std::vector<int>& group : approachGroups(j)) {
      bl::Object* g = engine.createObject("Group " + std::to_string(group.front() + 1), &point->transform());
      auto* manager = g->addComponent<TrafficManager>();
      for (int a : group) {
        bl::Transform* light = junction->child(a);
        if (!light) continue;
        auto* ctrl = light->object().addComponent<ESTrafficLghtCtrl>();
        ctrl->RedLight = lamp(light->object(), "Red");
        ctrl->Greenlight = lamp(light->object(), "Green");
        ctrl->YellowLight = lamp(light->object(), "Amber");
        manager->trafficlights.emplace_back(ctrl);
      }
      control->managers.emplace_back(manager);
    }
    point->setActive(true);
  }
}

}  // namespace busline
