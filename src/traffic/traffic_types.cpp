/*
 * Enters the traffic's component classes, from road nodes and AI cars to lights and spawning, into
 * the type registry of the engine it is given, then passes that engine on to registerCarTemplates.
 * Each entry pairs a class, the template argument, with a string name. Nothing is kept here
 * between calls.
 */
#include "traffic/traffic_types.h"

#include "content/cars/car_templates.h"
#include "platform/core/engine.h"
#include "traffic/ai/es_check_flip.h"
#include "traffic/ai/es_spring_balance.h"
#include "traffic/ai/es_vehicle_ai.h"
#include "traffic/lights/es_traffic_control_point.h"
#include "traffic/lights/es_traffic_lght_ctrl.h"
#include "traffic/lights/traffic_light_script.h"
#include "traffic/lights/traffic_manager.h"
#include "traffic/network/es_node_manager.h"
#include "traffic/network/es_node_system.h"
#include "traffic/nodepath/traffic_path_node.h"
#include "traffic/nodepath/traffic_vehicle_script.h"
#include "traffic/nodepath/traffic_vehicle_spawner.h"
#include "traffic/nodepath/vehicle_collider_script.h"
#include "traffic/setup/physics_layer_settings.h"
#include "traffic/setup/traffic_setup.h"
#include "traffic/spawn/destroy_ai.h"
#include "traffic/spawn/es_gate_way_spawn_setup.h"
#include "traffic/spawn/es_spawn_manager.h"
#include "traffic/spawn/spawn_creater.h"

namespace busline {

// The compiler does not compare the string with the class beside it: after a class is renamed, its
// entry keeps the old name until the string is edited too. A new traffic component needs its own
// line here to be registered by this function.
void registerTrafficTypes(bl::Engine& engine) {
  bl::TypeRegistry& t = engine.types();
  t.add<ESNodeManager>("ESNodeManager");
  t.add<ESNodeSystem>("ESNodeSystem");
  t.add<ESVehicleAI>("ESVehicleAI");
  t.add<ESCheckFlip>("ESCheckFlip");
  t.add<ESSpringBalance>("ESSpringBalance");
  t.add<SpawnCreater>("SpawnCreater");
  t.add<ESSpawnManager>("ESSpawnManager");
  t.add<ESGateWaySpawnSetup>("ESGateWaySpawnSetup");
  t.add<DestroyAi>("DestroyAi");
  t.add<TrafficPathNode>("TrafficPathNode");
  t.add<TrafficVehicleScript>("TrafficVehicleScript");
  t.add<VehicleColliderScript>("VehicleColliderScript");
  t.add<TrafficVehicleSpawner>("TrafficVehicleSpawner");
  t.add<TrafficLightScript>("TrafficLightScript");
  // "Lght" is spelled this way in the class as well; changing only the string would change the
  // name the type is registered under.
  t.add<ESTrafficLghtCtrl>("ESTrafficLghtCtrl");
  t.add<TrafficManager>("TrafficManager");
  t.add<ESTrafficControlPoint>("ESTrafficControlPoint");
  t.add<PhysicsLayerSettings>("PhysicsLayerSettings");
  t.add<TrafficSetup>("TrafficSetup");
  registerCarTemplates(engine);
}

}  // namespace busline
