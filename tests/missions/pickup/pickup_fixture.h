#pragma once
// A pick-up bay on its own: the spot group (trigger, "UI Spot", "Arrow",
// reposition point) inside a pick-up group, the HUD parts it shows and hides,
// an objective dialog, and a bus tagged "Car" with four wheel colliders and a
// door. The bay stands far from the bus, so the physics never reports the
// wheels: tests hand them to the trigger hooks as a drive would.
#include <memory>
#include <string>

#include "level/level_fixture.h"
#include "missions/objective_dialog_script.h"
#include "missions/pickup/pick_spot_collider_script.h"
#include "platform/anim/anim_module.h"
#include "platform/physics/box_collider.h"
#include "platform/render/material.h"
#include "platform/ui/image.h"
#include "state/constants.h"

namespace busline::test {

struct PickupBay {
  LevelFixture f;
  bl::Object* bus = nullptr;
  bl::Collider* wheels[4] = {};
  bl::Object* door = nullptr;
  bl::Object* pickUpGroup = nullptr;
  bl::Object* hud = nullptr;
  bl::Object* fillerBg = nullptr;
  bl::Image* filler = nullptr;
  bl::Object* caution = nullptr;
  bl::Object* turnAround = nullptr;
  bl::Object* spotCam = nullptr;
  bl::Object* nextSpot = nullptr;
  std::shared_ptr<bl::Material> glass = std::make_shared<bl::Material>();
  PickSpotColliderScript* spot = nullptr;
  ObjectiveDialogScript* dialog = nullptr;

  static constexpr bl::Color kGlass{0.3f, 0.5f, 0.7f, 1};

  // `spotYaw`: the trigger volume's yaw; the bus stands at yaw 0 unless turned.
  explicit PickupBay(float spotYaw = 180, bool directionTest = true, bool waitForRoute = false) {
    bl::registerAnimModule(f.engine);
    bus = f.makeBus({0, 1, 0});
    static const char* const names[4] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
    for (int i = 0; i < 4; ++i) wheels[i] = wheel(*bus, names[i]);
    door = f.engine.createObject("Door", &bus->transform());
    door->transform().setLocalPosition({1.25f, 0.3f, 3});
    glass->color = kGlass;

    hud = f.engine.createObject("HUD");
    fillerBg = f.engine.createObject("ParkingFillerBg", nullptr, false);
    filler = f.engine.createObject("ParkingFiller", &fillerBg->transform())->addComponent<bl::Image>();
    filler->setFillAmount(0);
    caution = f.engine.createObject("CautionTextImage", nullptr, false);
    turnAround = f.engine.createObject("TurnAroundTextImage", nullptr, false);
    spotCam = f.engine.createObject("SpotCam", nullptr, false);
    nextSpot = f.engine.createObject("parking Next");
    dialog = f.engine.createObject("ObjectiveDialog")->addComponent<ObjectiveDialogScript>();

    pickUpGroup = f.engine.createObject("pickup Stop", nullptr, false);
    pickUpGroup->transform().setPosition({100, 0, 0});
    bl::Object* spotGroup = f.engine.createObject("SpotGroup", &pickUpGroup->transform());
    f.engine.createObject("UI Spot", &spotGroup->transform());
    f.engine.createObject("Arrow", &spotGroup->transform());
    bl::Object* reposition = f.engine.createObject("RepositionPoint", &spotGroup->transform());
    reposition->transform().setLocalPosition({0, 0, 2});
    bl::Object* trigger = f.engine.createObject("PickSpot", &spotGroup->transform());
    trigger->transform().setEulerAngles({0, spotYaw, 0});
    trigger->addComponent<bl::BoxCollider>()->setTrigger(true);
    spot = trigger->addComponent<PickSpotColliderScript>();
    spot->gameplayUI = hud;
    spot->parkingFiller = filler;
    spot->parkingFillerBg = fillerBg;
    spot->caution = caution;
    spot->turnAround = turnAround;
    spot->spotCam = spotCam;
    spot->busGlass = glass;
    spot->objText = "Take the Passengers to Town";
    spot->repositionPoint = reposition;
    spot->isDirectionEnabled = directionTest;
    spot->enableCheckPoints = waitForRoute;
    spot->nextPickSpot = nextSpot;
    spot->objDialog = dialog;
    pickUpGroup->setActive(true);
    f.run(0.05);
  }

  bl::Collider* wheel(bl::Object& parent, const char* name) {
    bl::Object* o = f.engine.createObject(name, &parent.transform());
    auto* box = o->addComponent<bl::BoxCollider>();
    box->setSize({0.3f, 0.3f, 0.3f});
    return box;
  }

  void enterAll() {
    for (bl::Collider* w : wheels) spot->onTriggerEnter(*w);
  }
  // One physics step's worth of stays, as the volume reports while the bus stands in it.
  void stay() { spot->onTriggerStay(*wheels[0]); }
  void standFor(double seconds) {
    for (double t = 0; t < seconds; t += kLevelFrame) {
      stay();
      f.engine.runFrame(kLevelFrame);
    }
  }
};

}  // namespace busline::test
