/*
 * Keeps a short window of a level's checkpoints in view and moves it along as they are hit. The
 * first frame sets the window up; each CheckPointReached message then starts a sequence that waits
 * for the removal, reads the children again and promotes those that are left. No index is stored:
 * the child order and the destroy marks are the whole state. Once no child is left, the parking
 * spot beside the route is enabled.
 */
#include "missions/check_points_script.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"

namespace busline {

namespace {

constexpr float kRemovalWait = 0.05f;  // s: the reached checkpoint is gone by then

void giveLook(bl::Object& checkpoint, const std::shared_ptr<bl::Material>& look) {
  if (auto* renderer = checkpoint.getComponent<bl::MeshRenderer>(); renderer && look) {
    renderer->setSharedMaterial(look);
  }
}

}  // namespace

void CheckPointsScript::describe(bl::TypeBuilder<CheckPointsScript>& t) {
  t.field("green", &CheckPointsScript::green)
      .field("orange", &CheckPointsScript::orange)
      .field("lightOrange", &CheckPointsScript::lightOrange)
      .field("parkingPointName", &CheckPointsScript::parkingPointName)
      .readout("remaining",
               [](const CheckPointsScript& s) { return static_cast<int>(s.remainingCheckpoints().size()); })
      .readout("routeEnded", [](const CheckPointsScript& s) { return s.routeEnded_; })
      .message("CheckPointReached", &CheckPointsScript::CheckPointReached);
}

std::vector<bl::Object*> CheckPointsScript::remainingCheckpoints() const {
  std::vector<bl::Object*> out;
  // Destroyed children can still be listed for a while, so they are filtered out here.
  for (bl::Transform* child : transform().children()) {
    if (!child->object().isDestroying()) out.push_back(&child->object());
  }
  return out;
}

void CheckPointsScript::onFirstFrame() {
  const std::vector<bl::Object*> route = remainingCheckpoints();
  if (route.empty()) return;
  makeCurrent(*route[0]);
  if (route.size() >= 2) giveLook(*route[1], orange);
  // With five checkpoints, indices 3 and 4 are hidden; index 2 stays visible in its own look.
  // After the first hit, the old index 3 becomes route[2] and is switched on.
  for (size_t k = 3; k < route.size(); ++k) route[k]->setActive(false);
}

void CheckPointsScript::CheckPointReached() {
  startSequence(advanceAfterRemoval());
}

bl::Sequence CheckPointsScript::advanceAfterRemoval() {
  co_await bl::waitSeconds(kRemovalWait);
  // A checkpoint still on its way out is not the next one: highlighting it
  // would leave the real next checkpoint without its trigger.
  const std::vector<bl::Object*> route = remainingCheckpoints();
  if (route.empty()) {
    enableEndSpot();
    co_return;
  }
  makeCurrent(*route[0]);
  if (route.size() >= 2) giveLook(*route[1], orange);
  if (route.size() >= 3) route[2]->setActive(true);
}

// Turns this trigger on but no other one off, so later checkpoints must arrive with their box
// collider disabled. A checkpoint lacking a part just skips that step.
void CheckPointsScript::makeCurrent(bl::Object& checkpoint) {
  if (auto* trigger = checkpoint.getComponent<bl::BoxCollider>()) trigger->setEnabled(true);
  giveLook(checkpoint, green);
  if (auto* animator = checkpoint.getComponent<bl::Animator>()) animator->setBool("canAnimate", true);
}

void CheckPointsScript::enableEndSpot() {
  // Two hits in the last frame of the route end it once.
  if (routeEnded_) return;
  // Set before the lookup, so a missing spot is logged once.
  routeEnded_ = true;
  bl::Object* level = object().parent();
  bl::Transform* point = level ? level->transform().find(parkingPointName) : nullptr;
  bl::Transform* spot = point ? point->child(0) : nullptr;
  if (!spot) {
    engine().log().error("CheckPointsScript on '" + object().path() + "': no spot under '" +
                         parkingPointName + "' to enable at the route's end");
    return;
  }
  spot->object().sendMessage("EnableParkingSpot");
}

}  // namespace busline
