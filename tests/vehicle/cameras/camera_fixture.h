// An engine with input, physics, rendering (headless) and the camera types, a
// stand-in bus (tagged "Car", a rigid body that floats just above the road
// without gravity, so that a set velocity stays as it is) and a camera rig.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_module.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/render_module.h"
#include "vehicle/cameras/camera_types.h"
#include "vehicle/cameras/car_cam.h"

namespace bl {
inline std::ostream& operator<<(std::ostream& o, Vec3 v) {
  return o << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace bl

namespace busline::test {

inline constexpr double kFrame = 1.0 / 60;  // s
inline constexpr const char* kRough = "RoughRoad";

struct CameraFixture {
  bl::Engine engine;
  bl::Input* input = nullptr;

  CameraFixture() {
    engine.log().setPrintLevel(bl::LogLevel::Error);
    engine.addAssetFolder(BUSLINE_ASSETS_DIR);
    bl::registerInputModule(engine);
    bl::AudioSettings audio;
    audio.output = bl::AudioSettings::Output::Silent;
    bl::registerAudioModule(engine, audio);
    bl::registerPhysicsModule(engine);
    bl::registerRenderModule(engine, {});
    registerCameraTypes(engine);
    input = engine.system<bl::Input>();
  }

  // A flat static slab whose top is at y = 0, centred on x, z.
  bl::Object* road(const std::string& tag, float x, float z, float size = 100) {
    bl::Object* o = engine.createObject("Road", nullptr, false);
    o->setTag(tag);
    o->transform().setPosition({x, -1, z});
    o->addComponent<bl::BoxCollider>()->setSize({size, 2, size});
    o->setActive(true);
    return o;
  }

  // Root at road level as on the real buses; the body starts 0.5 m above the road.
  bl::Object* bus(bl::Vec3 position = {}, float yawDegrees = 0) {
    bl::Object* o = engine.createObject("Bus", nullptr, false);
    o->setTag("Car");
    o->transform().setPose(position, bl::fromEuler(0, yawDegrees, 0));
    auto* box = o->addComponent<bl::BoxCollider>();
    box->setSize({2.5f, 3, 10});
    box->setCenter({0, 2, 0});
    body = o->addComponent<bl::RigidBody>();
    body->setMass(12000);
    body->setUseGravity(false);
    body->setAngularDrag(0);
    o->setActive(true);
    busObject = o;
    return o;
  }
  void drive(bl::Vec3 velocity) { body->setVelocity(velocity); }

  CarCam* rig(std::vector<CameraPosition> placements, bl::Transform* parent = nullptr,
              bl::Quat rotation = bl::Quat::identity()) {
    bl::Object* root = engine.createObject("CameraRig", parent, false);
    root->transform().setRotation(rotation);
    auto* cam = root->addComponent<CarCam>();
    cam->cameraPositions = std::move(placements);
    cam->cameraShakeTag = kRough;
    camera = engine.createObject("Main Camera", &root->transform());
    camera->setTag("MainCamera");
    camera->addComponent<bl::Camera>();
    root->setActive(true);
    rigObject = root;
    return cam;
  }

  void frames(int count, double seconds = kFrame) {
    for (int i = 0; i < count; ++i) engine.runFrame(seconds);
  }
  // One press of a key: down for a frame, then up for a frame.
  void tap(const char* key) {
    input->pressKey(key);
    frames(1);
    input->releaseKey(key);
    frames(1);
  }
  int errorsContaining(const std::string& part) const {
    int n = 0;
    for (const auto& e : const_cast<bl::Engine&>(engine).log().entries()) {
      if (e.level == bl::LogLevel::Error && e.text.find(part) != std::string::npos) ++n;
    }
    return n;
  }
  int errors() { return engine.log().count(bl::LogLevel::Error); }

  bl::Object* busObject = nullptr;
  bl::RigidBody* body = nullptr;
  bl::Object* rigObject = nullptr;
  bl::Object* camera = nullptr;
};

// A trailing placement with the given camera offsets.
inline CameraPosition trailing(bl::Vec3 offset = {0, 4, -12}, bl::Vec3 rotationOffset = {}) {
  CameraPosition p;
  p.xOffset = offset.x;
  p.yOffset = offset.y;
  p.zOffset = offset.z;
  p.cameraRotationOffset = rotationOffset;
  return p;
}

inline bool near(bl::Vec3 a, bl::Vec3 b, float eps) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

}  // namespace busline::test
