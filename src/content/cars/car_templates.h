#pragma once
// The traffic's object templates, built in code from the car models:
//   "Prefabs/Traffic/AI/<model>"        a physics car on four wheel colliders for the AI traffic
//   "Prefabs/Traffic/NodePath/<model>"  a kinematic car for the node-path traffic
//   "Prefabs/Traffic/SpawnPoint"        a spawn point of the AI traffic
// <model> is Hatchback, Sedan, Taxi, Van, Pickup or Police.
#include <string>
#include <vector>

#include "content/cars/car_models.h"

namespace bl {
class Engine;
class Object;
}  // namespace bl

namespace busline {

inline constexpr const char* kSpawnPointTemplate = "Prefabs/Traffic/SpawnPoint";

std::string aiCarTemplate(const CarModel& model);
std::string nodePathCarTemplate(const CarModel& model);
// The ordinary traffic's templates (not the police car).
std::vector<std::string> aiCarTemplates();
std::vector<std::string> nodePathCarTemplates();

// The root is made inactive under no parent, as templates are.
bl::Object* buildAiCar(bl::Engine& engine, const CarModel& model);
bl::Object* buildNodePathCar(bl::Engine& engine, const CarModel& model);
bl::Object* buildSpawnPoint(bl::Engine& engine);
// A car standing as scenery under `parent`: its body (with its solid box) and wheels, and for the
// police car its roof lamps, named as below and left unlit-switching to the caller. Every part
// carries `tag`.
bl::Object* buildParkedCar(bl::Engine& engine, const CarModel& model, bl::Object& parent, const char* tag);
inline constexpr const char* kRedLampName = "Red Lamp";
inline constexpr const char* kBlueLampName = "Blue Lamp";

// Registers every template above.
void registerCarTemplates(bl::Engine& engine);

}  // namespace busline
