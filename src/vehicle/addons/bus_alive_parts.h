#pragma once
// The parts that make a built bus look and sound alive: visible wheels that
// follow the physics wheels, skid marks and smoke, anti-roll bars, the engine
// voice and the off-ground watcher. Added by the bus generator.
namespace bl {
class Engine;
class Object;
}  // namespace bl

namespace busline {

// Registers the component types of the wheels, the engine sound and the vehicle add-ons.
void registerBusAliveTypes(bl::Engine& engine);

// Adds the parts to a bus built with its named children (the wheel colliders "Wheel_FL", "Wheel_FR",
// "Wheel_RL", "Wheel_RR", their models under "Wheels") and its CarControl.
void addBusAliveParts(bl::Engine& engine, bl::Object& bus);

}  // namespace busline
