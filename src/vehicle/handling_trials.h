#pragma once
// Driving trials that measure how a bus handles, on flat ground and a 5 %
// slope built for the purpose: driven only through CarControl's input, as a
// player drives. The engine needs the physics module and the game's types;
// each trial builds its own ground and bus and removes them afterwards.
#include <string>

namespace bl {
class Engine;
}

namespace busline {

struct HandlingFigures {
  float zeroToFifty = -1;       // s from rest at full throttle; -1 when 50 km/h is never reached
  float topSpeed = 0;           // km/h at full throttle on the flat
  float stoppingDistance = -1;  // m from 50 km/h with the reverse pedal held; -1 when it never stops
  float reverseTopSpeed = 0;    // km/h with the reverse pedal held from rest
  float coastDownTime = -1;     // s from 50 km/h, pedals released, to rest; -1 when still rolling after 120 s
  float reverseCoastGain = 0;   // km/h the bus gains in 10 s after the reverse pedal is released (0: none)
  float turningCircle = 0;      // m, diameter of the outer front wheel's path at full lock, walking pace
  float fullLockRoll = 0;       // degrees, most body roll in a full-lock turn at 40 km/h, throttle held
  float fullLockSlip = 0;       // degrees, most angle between heading and travel in that turn
  float fullLockYaw = 0;        // degrees the bus turned in that turn's 6 s
  float handbrakeSlide = 0;     // degrees, most angle between heading and travel after a handbrake pull at
                                // 50 km/h with the wheel half turned
  float handbrakeDistance = -1;  // m that pull takes to stop; -1 when it never stops
  float slopeCreep = 0;  // m the bus moved in 10 s on the 5 % slope (either way up), start or parking brake
  double microsecondsPerStep = 0;  // wall time of one physics step with the bus driving
  int steps = 0;                   // physics steps the trials ran

  bool rolledOver() const { return fullLockRoll > 30; }
  bool spunOut() const { return fullLockSlip > 30; }
};

// Every trial of the bus made from the template at `templatePath`; errors go to the engine's log.
HandlingFigures measureHandling(bl::Engine& engine, const std::string& templatePath);

}  // namespace busline
