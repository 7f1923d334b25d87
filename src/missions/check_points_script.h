#pragma once
// A level's route: its children are the checkpoints in driving order. Only
// the first can be hit (its trigger on, green and animated); the next is
// orange, the one after keeps its own look, the rest stay hidden. When the
// last is gone, the spot at the end of the route is told "EnableParkingSpot".
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/render/material.h"

namespace busline {

class CheckPointsScript : public bl::Component {
 public:
  std::shared_ptr<bl::Material> green;        // the current checkpoint
  std::shared_ptr<bl::Material> orange;       // the next one
  std::shared_ptr<bl::Material> lightOrange;  // the scene's own look of the others
  // The sibling whose first child is the spot at the route's end.
  std::string parkingPointName = "Parking Point";

  void CheckPointReached();

  // Checkpoints still to drive through, in order (those being removed left out).
  std::vector<bl::Object*> remainingCheckpoints() const;
  bool routeEnded() const { return routeEnded_; }

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<CheckPointsScript>& t);

 private:
  bl::Sequence advanceAfterRemoval();
  void makeCurrent(bl::Object& checkpoint);
  void enableEndSpot();

  bool routeEnded_ = false;
};

}  // namespace busline
