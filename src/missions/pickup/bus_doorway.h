#pragma once
// The bus's side of the passengers: "PassengersSpawner" just inside the
// front door, facing out, which lets the passengers out at the destination.
// Added to every bus after its "Door" is built.
#include <memory>

namespace bl {
class Engine;
class Material;
class Object;
}  // namespace bl

namespace busline {

inline constexpr int kPassengersAboard = 6;  // templates "People/Passenger1".. the spawner lets out

void addPassengerDoorway(bl::Engine& engine, bl::Object& bus, const std::shared_ptr<bl::Material>& glass);

}  // namespace busline
