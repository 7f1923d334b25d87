/*
 * Links the node-path network and equips its traffic lights, on objects the city has already
 * built. Network node i is matched with pathNodes[i] and path p with pathEntries[p]. When the
 * node-path lights follow the AI lights, wireAiSignals has to run first, because the controller it
 * adds to a light is looked up here.
 */
#include <string>

#include "content/city/city_model.h"
#include "content/city/city_names.h"
#include "platform/core/engine.h"
#include "traffic/lights/es_traffic_lght_ctrl.h"
#include "traffic/lights/traffic_light_script.h"
#include "traffic/nodepath/traffic_path_node.h"
#include "traffic/setup/traffic_wiring.h"

namespace busline {

namespace {

bl::Object* pathNodeObject(const CityInfo& city, int index) {
  return index >= 0 && index < static_cast<int>(city.pathNodes.size()) ? city.pathNodes[index].get()
                                                                       : nullptr;
}

}  // namespace

void wireNodePaths(const CityInfo& city) {
  const TrafficNetwork& net = city.model->traffic;
  for (size_t i = 0; i < net.nodes().size(); ++i) {
    bl::Object* o = pathNodeObject(city, static_cast<int>(i));
    if (!o) continue;
    auto* node = o->addComponent<TrafficPathNode>();
    node->m_connectedNode = pathNodeObject(city, net.nodes()[i].next);
    // Only nodes with this name get a list of possible ways on; the others have just the single
    // m_connectedNode.
    if (o->name() == kDeciderNodeName) {
      for (int s : net.successors(static_cast<int>(i))) {
        if (bl::Object* branch = pathNodeObject(city, s)) node->m_possibleNodes.emplace_back(branch);
      }
    }
  }
  const auto& paths = net.nodePaths();
  for (size_t p = 0; p < paths.size() && p < city.pathEntries.size(); ++p) {
    if (!city.pathEntries[p]) continue;
    city.pathEntries[p]->addComponent<TrafficPathNode>()->m_connectedNode =
        pathNodeObject(city, paths[p].entryNext);
  }
}

void wireNodePathSignals(const CityInfo& city, const SignalTiming& timing, bool followAiLights) {
  bl::Transform* lights = city.object().transform().find("Traffic Lights");
  if (!lights) return;
  for (bl::Transform* junction : lights->children()) {
    for (bl::Transform* light : junction->children()) {
      auto* signal = light->object().addComponent<TrafficLightScript>();
      signal->signalDuration = timing.nodePathGreen;
      if (followAiLights) {
        // No lamps are collected in this case; the script is given the AI controller on the same
        // object instead.
        signal->followed = light->object().getComponent<ESTrafficLghtCtrl>();
        continue;
      }
      for (const char* name : {"Red", "RedAmber", "Green", "Amber"}) {
        bl::Transform* t = light->find(name);
        // A missing lamp still takes its slot as null, so index 2 is Green on every light.
        signal->lights.emplace_back(t ? &t->object() : nullptr);
      }
    }
  }
}

}  // namespace busline
