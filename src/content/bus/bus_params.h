#pragma once
// The parameters of the bus generator, as a template node gives them:
//   {"generator": "bus", "params": {"style": "city", "length": 11, "wheelbase": 5.6,
//                                   "colors": {"body": "#e8452c"}, "drive": {"mass": 11000}}}
// Every key is optional; the defaults give a plain city bus.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/color.h"

namespace busline {

// The body shapes the generator knows.
enum class BusStyle { City, Coach, School, DoubleDecker, Shuttle, Electric };

struct BusColors {
  bl::Color body{0.91f, 0.27f, 0.17f, 1};   // main paint
  bl::Color stripe{1.0f, 0.78f, 0.16f, 1};  // band along the sides
  bl::Color roof{0.96f, 0.96f, 0.94f, 1};   // roof and roof units
  bl::Color trim{0.16f, 0.17f, 0.19f, 1};   // bumpers, skirts, window frames
};

// How it drives. Drag grows with speed (a fixed rule of the drive model), so
// the engine torque sets top speed and pick-up together.
struct BusDrive {
  float mass = 11000;               // kg
  float engineTorque = 7000;        // N*m before the gear division
  float gearRatio = 0.5f;           // divides the engine torque (> 0)
  float maxSpeed = 150;             // km/h above which no forward torque is given
  float maxReverseSpeed = 20;       // km/h above which no reverse torque is given
  float steerAngleMax = 35;         // degrees, steering lock up to 60 km/h
  float comHeight = 0.75f;          // m above the ground
  float comForward = 0.3f;          // m ahead of the middle of the wheelbase
  float frontGrip = 1.0f;           // sideways friction of the front tyres at their peak, 0.3..3
  float rearGrip = 1.4f;            // sideways friction of the rear tyres at their peak, 0.3..3
  float tractionGrip = 1.6f;        // forward friction of all tyres at their peak, 0.3..3
  float rollCentre = 0.2f;          // m above the contact patch where the tyre forces act (less body roll)
  float springFrequency = 1.4f;     // Hz of the suspension, 0.5..5
  float springDamping = 0.6f;       // damping ratio of the suspension, 0.1..2
  float rollingResistance = 0.03f;  // force against rolling per newton of load (tyres and driveline), 0..0.1
};

struct BusParams {
  BusStyle style = BusStyle::City;
  float length = 11;           // m, bumper to bumper
  float width = 2.5f;          // m, body side to body side
  float height = 3.0f;         // m, ground to roof
  float wheelbase = 5.6f;      // m, front axle to rear axle
  float frontOverhang = 2.4f;  // m, front bumper to front axle
  float wheelRadius = 0.5f;    // m
  BusColors colors;
  BusDrive drive;
};

// Reads the parameters over the defaults. Each problem (unknown key, wrong type,
// value out of range, a wheelbase that does not fit the length) is appended to
// `errors`, naming the key.
BusParams parseBusParams(const nlohmann::json& params, std::vector<std::string>& errors);

}  // namespace busline
