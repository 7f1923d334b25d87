/*
 * Holds the numbers of the traffic's cars, one function for each model. They start from CarModel's
 * defaults, or from sedan() for the taxi and the police car, and override what differs, so a
 * changed default reaches the models that do not set that value themselves. The two accessors
 * return references to function-local statics, filled on the first call.
 */
#include "content/cars/car_models.h"

namespace busline {

namespace {

CarModel hatchback() {
  CarModel m;
  m.name = "Hatchback";
  m.shape = CarShape::Hatchback;
  m.length = 3.8f;
  m.width = 1.7f;
  m.roofTop = 1.5f;
  m.cabinFront = 0.5f;
  m.cabinBack = -1.8f;
  m.wheelbase = 2.4f;
  m.paint = bl::Color{0.91f, 0.33f, 0.25f, 1};
  m.mass = 1000;
  m.engineTorque = 220;
  m.cruiseSpeed = 8.5f;
  return m;
}

CarModel sedan() {
  CarModel m;
  // The defaults already describe a sedan, shape included, so only the name and paint are needed.
  m.name = "Sedan";
  m.paint = bl::Color{0.25f, 0.50f, 0.85f, 1};
  return m;
}

CarModel taxi() {
  CarModel m = sedan();
  // A copied model needs its own name: template paths and the mesh cache are keyed by it.
  m.name = "Taxi";
  m.extra = CarExtra::TaxiSign;
  m.paint = bl::Color{0.96f, 0.76f, 0.11f, 1};
  m.cruiseSpeed = 9;
  return m;
}

CarModel van() {
  CarModel m;
  m.name = "Van";
  m.shape = CarShape::Van;
  m.length = 4.9f;
  m.width = 1.95f;
  m.bodyTop = 1.1f;
  m.roofTop = 2.2f;
  m.cabinFront = 1.5f;
  m.cabinBack = -2.4f;
  m.wheelRadius = 0.35f;
  m.wheelbase = 3.0f;
  m.paint = bl::Color{0.95f, 0.95f, 0.93f, 1};
  m.mass = 1900;
  m.engineTorque = 360;
  m.topSpeed = 40;
  m.cruiseSpeed = 7.5f;
  return m;
}

CarModel pickup() {
  CarModel m;
  m.name = "Pickup";
  m.shape = CarShape::Pickup;
  m.length = 5.0f;
  m.width = 1.9f;
  m.bodyTop = 1.1f;
  m.roofTop = 1.85f;
  m.clearance = 0.4f;
  m.cabinFront = 0.9f;
  m.cabinBack = -0.6f;
  m.wheelRadius = 0.38f;
  m.wheelbase = 3.1f;
  m.paint = bl::Color{0.25f, 0.60f, 0.32f, 1};
  m.mass = 1800;
  m.engineTorque = 340;
  m.cruiseSpeed = 8;
  return m;
}

CarModel police() {
  CarModel m = sedan();
  m.name = "Police";
  m.extra = CarExtra::PoliceLamps;
  m.paint = bl::Color{0.11f, 0.16f, 0.27f, 1};
  m.topSpeed = 55;
  m.engineTorque = 320;
  return m;
}

}  // namespace

const std::vector<CarModel>& trafficCarModels() {
  static const std::vector<CarModel> models = {hatchback(), sedan(), taxi(), van(), pickup()};
  return models;
}

const CarModel& policeCarModel() {
  static const CarModel model = police();
  return model;
}

}  // namespace busline
