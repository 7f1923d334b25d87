#pragma once
// The traffic's car models as a few numbers each: body, cabin, wheels, paint
// and how they drive. Lengths in metres along the car's forward axis (+z),
// the root on the ground between the axles.
#include <string>
#include <vector>

#include "platform/math/color.h"

namespace busline {

enum class CarShape { Hatchback, Sedan, Van, Pickup };
enum class CarExtra { None, TaxiSign, PoliceLamps };

struct CarModel {
  std::string name;
  CarShape shape = CarShape::Sedan;
  CarExtra extra = CarExtra::None;
  float length = 4.3f;        // m
  float width = 1.8f;         // m
  float bodyTop = 1.0f;       // m above the ground: the top of the lower body
  float roofTop = 1.45f;      // m above the ground
  float clearance = 0.3f;     // m under the body
  float cabinFront = 0.6f;    // m from the centre: where the windscreen meets the bonnet
  float cabinBack = -1.4f;    // m from the centre: where the rear window meets the boot
  float wheelRadius = 0.32f;  // m
  float wheelbase = 2.6f;     // m
  bl::Color paint;
  float mass = 1200;         // kg
  float engineTorque = 260;  // N*m on every wheel
  float topSpeed = 45;       // speed units
  float cruiseSpeed = 8;     // m/s, as a node-path car
};

// The ordinary traffic (at least five models, all colours told apart).
const std::vector<CarModel>& trafficCarModels();
// The police car of the hazard levels.
const CarModel& policeCarModel();

}  // namespace busline
