/*
 * Builds the objects of a bay and provides the components that sit on their group. The child names
 * tie the parts together: SpotGroupScript finds "Spot" and "RepositionPoint" by name, and the
 * parking script looks up "UI Spot" and "Arrow", so a renamed child is no longer found.
 * SpotGroupScript passes the enabling message down to the bay and can set the bus down in it,
 * while ParkingDropOff tells the level manager whether passengers are shown at completion.
 */
#include "missions/parking/spot_group.h"

#include <string>

#include "level/level_manager_script.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_renderer.h"

namespace busline {

namespace {

constexpr float kBayMarkerIconScale = 0.02f;  // of the map icon under "UI Spot"
constexpr float kBayArrowHeight = 5.0f;       // m above the bay's centre
constexpr float kBayArrowScale = 1.4f;

std::shared_ptr<bl::Sprite> baySprite(bl::Engine& engine, const std::string& name) {
  // Without a sprite asset kind in the engine the renderers get a null sprite, and the bay is
  // still built.
  if (!engine.assets().hasKind(bl::Sprite::kAssetKind)) return nullptr;
  return engine.assets().get<bl::Sprite>(name);
}

}  // namespace

void SpotGroupScript::describe(bl::TypeBuilder<SpotGroupScript>& t) {
  t.message("EnableParkingSpot", &SpotGroupScript::EnableParkingSpot)
      .message("PlaceBusInBay", &SpotGroupScript::PlaceBusInBay);
}

void SpotGroupScript::EnableParkingSpot() {
  bl::Transform* spot = transform().find("Spot");
  // The message is sent to the group but handled by the script on its child. A result of 0 means
  // that no component there took it.
  if (!spot || spot->object().sendMessage("EnableParkingSpot") == 0) {
    engine().log().error("SpotGroupScript on '" + object().path() +
                         "': no bay under it takes EnableParkingSpot");
  }
}

void SpotGroupScript::PlaceBusInBay(int turnDegrees) {
  bl::Object* bus = engine().findWithTag("Car");
  bl::Transform* point = transform().find("RepositionPoint");
  if (!bus || !point) {
    engine().log().error("SpotGroupScript on '" + object().path() +
                         "': " + (bus ? "no 'RepositionPoint'" : "no bus tagged \"Car\"") + " to place");
    return;
  }
  bus->transform().setPosition(point->position() + bl::Vec3{0, kSetDownHeight, 0});
  // The turn is added to the bay's heading: a point at 90 with a turn of 180 leaves the bus at
  // 270. Pitch and roll are set to 0, so a tilted bus is put upright.
  bus->transform().setEulerAngles({0, point->eulerAngles().y + static_cast<float>(turnDegrees), 0});
  if (auto* body = bus->getComponent<bl::RigidBody>()) {
    // Speed left from before the move would carry the bus out of its new place.
    body->setVelocity({});
    body->setAngularVelocity({});
  }
  // The physics world learns of the move at once, not at its next update.
  if (auto* world = engine().system<bl::PhysicsWorld>()) world->syncTransforms();
}

void ParkingDropOff::describe(bl::TypeBuilder<ParkingDropOff>& t) {
  t.field("passengers", &ParkingDropOff::passengers)
      .field("levelManagerName", &ParkingDropOff::levelManagerName);
}

void ParkingDropOff::onFirstFrame() {
  bl::Object* manager = engine().find(levelManagerName);
  auto* level = manager ? manager->getComponent<LevelManagerScript>() : nullptr;
  if (!level) {
    engine().log().warning("ParkingDropOff on '" + object().path() + "': no '" + levelManagerName + "'");
    return;
  }
  level->showPassengersOnLevelComplete = passengers > 0;
}

bl::Object* buildBayParts(bl::Engine& engine, bl::Object& group, const BayPlace& place) {
  group.transform().setPosition(place.center);
  group.transform().setEulerAngles({0, place.heading, 0});

  bl::Object* spot = engine.createObject("Spot", &group.transform());
  // Raised by half its height, so the volume stands on the group's level and does not reach below
  // it.
  spot->transform().setLocalPosition({0, kBayVolumeHeight * 0.5f, 0});
  // Turned to point out of the bay, as BayCheck expects. For a heading of 90 the spot's yaw is
  // 270, so a bus parked along the heading differs by 180 and counts.
  spot->transform().setLocalEulerAngles({0, 180, 0});
  auto* volume = spot->addComponent<bl::BoxCollider>();
  volume->setTrigger(true);
  // The half sizes are doubled, and the flat y becomes the length along z: half sizes of 2 and 6
  // give a volume 4 wide and 12 long.
  volume->setSize({place.halfSize.x * 2, kBayVolumeHeight, place.halfSize.y * 2});

  bl::Object* marker = engine.createObject("UI Spot", &group.transform());
  marker->transform().setLocalPosition({0, 0.06f, 0});
  bl::Object* icon = engine.createObject("Icon", &marker->transform());
  icon->transform().setLocalEulerAngles({90, 0, 0});
  icon->transform().setLocalScale(bl::Vec3::one() * kBayMarkerIconScale);
  auto* iconSprite = icon->addComponent<bl::SpriteRenderer>();
  iconSprite->sprite = baySprite(engine, "circle");
  iconSprite->color = {1.0f, 0.78f, 0.2f, 1};

  // Seen from behind the bay: a down-pointing arrow over its middle.
  bl::Object* arrow = engine.createObject("Arrow", &group.transform());
  arrow->transform().setLocalPosition({0, kBayArrowHeight, 0});
  // The sprite points right, and a turn of -90 about z makes it point down.
  arrow->transform().setLocalEulerAngles({0, 0, -90});
  arrow->transform().setLocalScale(bl::Vec3::one() * kBayArrowScale);
  auto* arrowSprite = arrow->addComponent<bl::SpriteRenderer>();
  arrowSprite->sprite = baySprite(engine, "arrowRight");
  arrowSprite->color = {1.0f, 0.85f, 0.25f, 1};

  // Left without an offset, so it shares the group's position and heading, which become the pose
  // of the parked bus.
  engine.createObject("RepositionPoint", &group.transform());
  return spot;
}

}  // namespace busline
