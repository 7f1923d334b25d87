#pragma once
// When a walker on a road crossing (a civilian, a farm animal) may step onto
// the carriageway: it sets off from a side only while the bus is far, and
// while the bus is near it leaves the road by the nearer side at a hurry, so
// that a bus driven with care never has to run one over. Plain logic, no
// engine, so that the rule can be checked on its own.

namespace busline {

struct CrossingRule {
  float startDistance = 50;  // m: sets off from a side only while the bus is farther than this
  float clearDistance = 35;  // m: nearer than this, gets off the road and stays off
  float walkSpeed = 1.3f;    // m/s
  float hurrySpeed = 3.5f;   // m/s, leaving the road before a near bus
  float pauseSeconds = 3;    // s at a side before setting off again
};

class CrossingWalk {
 public:
  // `length`: m from one side to the other; `pause`: s before the first set-off, to stagger walkers.
  CrossingWalk(const CrossingRule& rule, float length, float pause);

  void step(float seconds, float busDistance);

  float along() const { return along_; }  // m from the first side
  float length() const { return length_; }
  bool onRoad() const { return along_ > 0 && along_ < length_; }
  bool hurrying() const { return hurrying_; }
  // The way it faces along the crossing: +1 towards the far side, -1 back; at a side, towards the road.
  float direction() const {
    if (!onRoad()) return along_ == 0 ? 1.0f : -1.0f;
    return target_ > along_ ? 1.0f : -1.0f;
  }

 private:
  CrossingRule rule_;
  float length_;
  float along_ = 0;
  float target_ = 0;
  float pause_;
  bool hurrying_ = false;
};

}  // namespace busline
