/*
 * Assembles a complete bus under a given root object from its parameters: drawn parts, collider,
 * wheels, sounds, lamps, viewpoints and the driving component. The layout is worked out first, and
 * meshes, positions and wheel settings are derived from it, so they agree with each other.
 * `Assembler` shortens the steps of adding children, renderers and sounds. Child objects are made
 * before `CarControl` because it is handed references to them. Object names and the root's tag
 * matter beyond this code, since other scripts look parts up by them.
 */
#include "content/bus/bus_builder.h"

#include <memory>
#include <string>

#include "content/bus/bus_cab.h"
#include "content/bus/bus_layout.h"
#include "content/bus/bus_materials.h"
#include "content/bus/bus_meshes.h"
#include "content/bus/cab_steering_wheel.h"
#include "content/bus/mirror_view.h"
#include "missions/pickup/bus_doorway.h"
#include "missions/car_body_collision_script.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/math/quat.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "vehicle/addons/bus_alive_parts.h"
#include "vehicle/car_control.h"
#include "vehicle/crash/bus_crash_parts.h"
#include "vehicle/lamp_blinker.h"

namespace busline {

namespace {

constexpr float kWheelMass = 90;       // kg
constexpr float kAngularDrag = 0.6f;   // 1/s: calms the yaw of a sliding bus
constexpr float kBodyFriction = 0.5f;  // of the body against walls and kerbs
constexpr float kEngineVolume = 0.7f;
constexpr float kSkidVolume = 0.6f;
// A locked or spinning tyre grips this share of its peak: a handbrake stop slides a few metres.
constexpr float kSlidingGrip = 0.6f;
// The inside mirror's picture: small, near and short-sighted, to cost little.
constexpr bl::PixelSize kMirrorPicture{192, 64};
constexpr float kMirrorFieldOfView = 22;  // degrees, vertical
constexpr float kMirrorNear = 0.4f;       // m
constexpr float kMirrorFar = 45;          // m

// Holds references only, so the engine and the root must outlive it; here it lives for one
// `buildBus` call.
class Assembler {
 public:
  Assembler(bl::Engine& engine, bl::Object& root) : engine_(engine), root_(root) {}

  // `position` is local to the parent, and without a parent the object hangs directly under the
  // root.
  bl::Object* child(const std::string& name, bl::Vec3 position, bool active = true,
                    bl::Object* parent = nullptr) {
    bl::Object* o = engine_.createObject(name, &(parent ? parent : &root_)->transform(), active);
    o->transform().setLocalPosition(position);
    return o;
  }
  bl::MeshRenderer* draw(bl::Object* o, std::shared_ptr<bl::Mesh> mesh,
                         std::shared_ptr<bl::Material> material, bool shadows = true) {
    auto* r = o->addComponent<bl::MeshRenderer>();
    r->setMesh(std::move(mesh));
    r->setSharedMaterial(std::move(material));
    r->castShadows = shadows;
    return r;
  }
  // A sound, or none when the engine has no audio (a content test); the clip is synthesised.
  bl::AudioSource* sound(bl::Object* o, const std::string& clip, bool loop, bool playOnAwake,
                         float volume = 1) {
    auto* s = o->addComponent<bl::AudioSource>();
    s->loop = loop;
    s->playOnAwake = playOnAwake;
    s->volume = volume;
    // The source is added either way, so callers get a usable pointer even without a clip. A clip
    // that fails to load is logged and the build goes on.
    if (engine_.assets().hasKind(bl::AudioClip::kAssetKind)) {
      std::string error;
      s->clip = engine_.assets().get<bl::AudioClip>(clip, &error);
      if (!s->clip) engine_.log().error("bus '" + root_.name() + "': " + error);
    }
    return s;
  }

 private:
  bl::Engine& engine_;
  bl::Object& root_;
};

void setUpWheel(bl::WheelCollider& w, const BusParams& p, const BusLayout& l, bool front) {
  const BusDrive& d = p.drive;
  w.radius = p.wheelRadius;
  w.mass = kWheelMass;
  w.suspensionDistance = l.suspensionTravel;
  w.suspensionSpring.frequency = d.springFrequency;
  w.suspensionSpring.dampingRatio = d.springDamping;
  w.suspensionSpring.targetPosition = l.suspensionTarget;
  // Lengthways the second grip value is 0.6 of the first: a `tractionGrip` of 1.5 gives 0.9.
  w.forwardFriction = {0.4f, d.tractionGrip, 0.8f, d.tractionGrip * kSlidingGrip, 1};
  // Front and rear grip are separate parameters, so the balance between the axles can be tuned.
  // Sideways the drop is milder, to 0.75: a grip of 1.2 falls to 0.9.
  const float side = front ? d.frontGrip : d.rearGrip;
  w.sidewaysFriction = {0.2f, side, 0.5f, side * 0.75f, 1};
  w.forceAppPointDistance = d.rollCentre;
  w.rollingResistance = d.rollingResistance;
}

// The inside mirror's glass and the small camera behind it that draws what it shows.
void addInsideMirrorView(Assembler& a, const CabMeshes& cab) {
  // This one texture joins the two halves: the camera draws into it and the glass shows it through
  // its material.
  auto picture = bl::Texture::createRenderTexture(kMirrorPicture.width, kMirrorPicture.height);
  auto screen = std::make_shared<bl::Material>();  // each bus its own: it shows that bus's picture
  screen->shading = bl::Shading::Unlit;
  screen->mainTexture = picture;
  a.draw(a.child("InsideMirror", {}), cab.insideMirrorScreen, screen, false);
  // Made switched off and switched on only at the end, so the camera and `MirrorView` are fully
  // set before the object becomes active.
  bl::Object* view = a.child("MirrorView", cab.insideMirrorAt, false);
  // The half turn about the up axis makes the camera look the opposite way from the mirror's own
  // rotation.
  view->transform().setLocalRotation(cab.insideMirrorRotation * bl::angleAxis(180, bl::Vec3::up()));
  auto* camera = view->addComponent<bl::Camera>();
  camera->targetTexture = picture;
  camera->fieldOfView = kMirrorFieldOfView;
  camera->nearClipPlane = kMirrorNear;
  camera->farClipPlane = kMirrorFar;
  camera->depth = -1;
  // The component stays disabled even once its object is switched on below, so building a bus does
  // not by itself start drawing the mirror picture.
  camera->setEnabled(false);
  view->addComponent<MirrorView>();
  view->setActive(true);
}

}  // namespace

// Expects a root without these parts: each call adds a full set of children and components and
// removes nothing.
void buildBus(bl::Engine& engine, bl::Object& root, const BusParams& p) {
  const BusLayout l = layoutFor(p);
  const BusMeshes m = buildBusMeshes(p, l);
  const BusMaterials mat = busMaterials(engine);
  Assembler a(engine, root);
  // `ScreenShotScript` finds the bus by this tag when it freezes it.
  root.setTag("Car");

  // Body and its collider.
  bl::Object* body = a.child("Busbody", {});
  a.draw(body, m.body, mat.body);
  // Collisions use the separate `m.hull` mesh, not the drawn body, so a change to the body's look
  // does not alter the contacts unless the hull changes too.
  auto* hull = body->addComponent<bl::MeshCollider>();
  hull->setConvex(true);
  hull->setMesh(m.hull);
  hull->setMaterial({kBodyFriction, 0});
  addCarBodyCollision(*body);
  a.draw(a.child("Glass", {}), m.glass, mat.glass);
  a.draw(a.child("Windscreen", {}), m.windscreen, mat.windscreen);
  a.draw(a.child("Headlights", {}), m.glow, mat.lamp, false);
  // Needs a layout with at least one door, as `front()` on an empty list is undefined. The
  // object's origin sits on the bus's right side at that door's `rear`.
  a.draw(a.child("Door", {l.halfWidth, l.clearance + 0.04f, l.doors.front().rear}), m.door, mat.body);
  bl::Object* steer = a.child("Steer", l.steerPosition);
  steer->transform().setLocalEulerAngles({l.steerTilt, 0, 0});
  a.draw(steer, m.steeringWheel, mat.body, false);
  steer->addComponent<CabSteeringWheel>();
  const CabMeshes cab = buildCabMeshes(p, l);
  a.draw(a.child("Cab", {}), cab.interior, mat.body, false);
  a.draw(a.child("Mirrors", {}), cab.mirrorHeads, mat.body);
  a.draw(a.child("MirrorGlass", {}), cab.mirrorGlass, mat.mirror, false);
  addInsideMirrorView(a, cab);
  a.child("DriverSeat", l.driverEye);

  // Physics: a kinematic body until driving begins, on four wheels.
  const float midWheelbase = (l.frontAxle + l.rearAxle) * 0.5f;
  // With axles at z 3 and -2.6 the middle is 0.2, and a `comForward` of 0.3 puts the mass at 0.5.
  // The offset is thus measured from between the axles, not from the root.
  bl::Object* com = a.child("COM", {0, p.drive.comHeight, midWheelbase + p.drive.comForward});
  auto* rb = root.addComponent<bl::RigidBody>();
  rb->setMass(p.drive.mass);
  rb->setAngularDrag(kAngularDrag);
  // The local position serves as the body's centre only because COM is a direct child of the root;
  // under another parent it would be in the wrong frame.
  rb->setCenterOfMass(com->transform().localPosition());
  rb->setKinematic(true);
  const float top = l.suspensionTop(p.wheelRadius);
  bl::WheelCollider* wheels[4];
  // Both name lists and `wheels` share one order: front left, front right, rear left, rear right.
  // The loop's arithmetic and the assignments to `CarControl` depend on it.
  const char* colliderNames[4] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
  const char* modelNames[4] = {"LeftFront", "RightFront", "LeftBack", "RightBack"};
  bl::Object* models = a.child("Wheels", {});
  for (int i = 0; i < 4; ++i) {
    // Even indices go left and the first two go on the front axle: index 1 is front right, index 2
    // rear left.
    const float x = (i % 2 == 0 ? -1.0f : 1.0f) * l.wheelX;
    const float z = i < 2 ? l.frontAxle : l.rearAxle;
    // The collider hangs at the top of the suspension, while the drawn wheel below is centred one
    // radius above the root's ground level.
    wheels[i] = a.child(colliderNames[i], {x, top, z})->addComponent<bl::WheelCollider>();
    setUpWheel(*wheels[i], p, l, i < 2);
    a.draw(a.child(modelNames[i], {x, p.wheelRadius, z}, true, models), m.wheel, mat.body);
  }

  // Sounds: the engine and skid loops start switched off.
  bl::Object* sounds = a.child("Sounds", {}, false);
  // Nested under "Sounds", so the engine loop needs both objects switched on. `ScreenShotScript`
  // silences the bus by switching off the child with that name.
  bl::Object* engineSound = a.child("Engine", {}, false, sounds);
  bl::Object* audio = a.child("Audio", {});
  // The drive model switches the skid loop on and off; the screech is there for the wheels to play.
  bl::Object* skid = a.child("SkidAudio", {0, 0.3f, l.rearAxle}, false);
  a.sound(a.child("Skid Sound AudioSource", {0, 0.3f, l.rearAxle}), "skid", false, false);
  a.sound(&root, "horn", false, false);

  // Lamps the drive model shows and hides.
  bl::Object* brake = a.child("BrakeLights", {}, false);
  a.draw(brake, m.brakeLamps, mat.lamp, false);
  bl::Object* reverse = a.child("ReverseLights", {}, false);
  a.draw(reverse, m.reverseLamps, mat.lamp, false);
  bl::Object* blink = a.child("BlinkLights", {}, false);
  a.draw(blink, m.hazardLamps, mat.lamp, false);
  blink->addComponent<LampBlinker>();
  bl::Object* left = a.child("LeftIndicator", {}, false);
  a.draw(left, m.leftIndicatorLamps, mat.lamp, false);
  left->addComponent<LampBlinker>();
  bl::Object* right = a.child("RightIndicator", {}, false);
  a.draw(right, m.rightIndicatorLamps, mat.lamp, false);
  right->addComponent<LampBlinker>();

  // Viewpoints of the level-complete flight and of the blast.
  const bl::Vec3 lookAt{0, 1.3f, 0};
  // To the right and ahead: a half width of 1.25 and half length of 6 give (6.75, 3.2, 11). The
  // rotation aims from there at a point 1.3 m above the root.
  const bl::Vec3 completeAt{l.halfWidth + 5.5f, 3.2f, l.halfLength + 5.0f};
  a.child("LevelCompleteCameraPos", completeAt)
      ->transform()
      .setLocalRotation(bl::lookRotation(lookAt - completeAt));
  // On the left and higher, with a fixed z, so the bus's length does not move this viewpoint.
  const bl::Vec3 failedAt{-(l.halfWidth + 9.0f), 4.5f, 3.0f};
  a.child("LevelFailedCameraPos", failedAt)
      ->transform()
      .setLocalRotation(bl::lookRotation(lookAt - failedAt));

  auto* car = root.addComponent<CarControl>();
  car->Wheel_FL = wheels[0];
  car->Wheel_FR = wheels[1];
  car->Wheel_RL = wheels[2];
  car->Wheel_RR = wheels[3];
  car->GearRatio = {p.drive.gearRatio};
  car->EngineTorque = p.drive.engineTorque;
  car->SteerAngleMax = p.drive.steerAngleMax;
  car->maxSpeed = p.drive.maxSpeed;
  car->maxReverseSpeed = p.drive.maxReverseSpeed;
  car->COM = com;
  // This source is on the "Engine" object under "Sounds", not on the root, so switching those
  // objects silences it without touching `CarControl`.
  car->engineAudio = a.sound(engineSound, "engine", true, true, kEngineVolume);
  car->skidAudio = a.sound(skid, "skid", true, true, kSkidVolume);
  car->hitAudio = a.sound(audio, "crash", false, false);
  car->brakeLights = brake;
  car->reverseLights = reverse;
  car->blinkLights = blink;
  car->leftIndicator = left;
  car->rightIndicator = right;
  // These three come last, when the root already carries its body, wheels, lamps and `CarControl`.
  addPassengerDoorway(engine, root, mat.glass);
  addBusCrashParts(engine, root);
  addBusAliveParts(engine, root);
}

}  // namespace busline
