#pragma once
// Small cut-scene scenes: marker paths, a spline-driven camera, a counter of
// the "PathCompleted" reports the interpolator sends to "Scene Manager", and
// the level's and the main menu's directors with their skip buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutscene/spline_controller.h"
#include "cutscene/spline_interpolator.h"
#include "cutscene/spline_path_manager.h"
#include "cutscene/spline_path_manager_mm.h"
#include "cutscene/spline_path_props.h"
#include "level/level_fixture.h"
#include "level/level_manager_script.h"
#include "platform/ui/button.h"

namespace busline::test {

// Counts the path ends reported to the object it sits on.
class PathEndCounter : public bl::Component {
 public:
  int count = 0;
  void PathCompleted() { ++count; }
  static void describe(bl::TypeBuilder<PathEndCounter>& t) {
    t.message("PathCompleted", &PathEndCounter::PathCompleted);
  }
};

struct CutsceneFixture : LevelFixture {
  CutsceneFixture() { engine.types().add<PathEndCounter>("PathEndCounter"); }

  // A root with one marker child per position, each marker turned by `yaw` degrees.
  bl::Object* makePath(const std::string& name, const std::vector<bl::Vec3>& positions, float yaw = 0) {
    bl::Object* root = engine.createObject(name);
    for (size_t k = 0; k < positions.size(); ++k) {
      bl::Object* m = engine.createObject(name + " marker " + std::to_string(k), &root->transform());
      m->transform().setPosition(positions[k]);
      m->transform().setEulerAngles({0, yaw, 0});
    }
    return root;
  }

  // Markers every 10 m along +x.
  bl::Object* makeStraightPath(const std::string& name, int markers) {
    std::vector<bl::Vec3> positions;
    for (int k = 0; k < markers; ++k) positions.push_back({10.0f * static_cast<float>(k), 5, 0});
    return makePath(name, positions);
  }

  // The camera with its interpolator and controller (the markers stay on: they are collected when a path
  // plays).
  SplineController* makeCamera(bl::Transform* parent = nullptr) {
    bl::Object* camera = engine.createObject("Camera", parent);
    camera->addComponent<SplineInterpolator>();
    auto* controller = camera->addComponent<SplineController>();
    controller->AutoClose = false;
    controller->HideOnExecute = false;
    return controller;
  }

  PathEndCounter* makeReportReceiver() {
    return engine.createObject(SplineInterpolator::kDirectorName)->addComponent<PathEndCounter>();
  }

  bl::Object* makeButton(const std::string& name, bl::Transform* parent) {
    bl::Object* button = engine.createObject(name, parent, false);
    button->addComponent<bl::Button>();
    return button;
  }
};

// A director on "Scene Manager" under a "Cut Scene" set-up with its camera,
// skip button and one path per duration (each of three markers).
template <class Director>
struct DirectorScene {
  bl::Object* setUp = nullptr;
  bl::Object* manager = nullptr;
  Director* director = nullptr;
  SplineController* camera = nullptr;
  bl::Object* skip = nullptr;
  std::vector<bl::Object*> markerRoots;

  DirectorScene(CutsceneFixture& f, const std::vector<float>& durations) {
    setUp = f.engine.createObject("Cut Scene");
    camera = f.makeCamera(&setUp->transform());
    skip = f.makeButton("Skip", &setUp->transform());
    manager = f.engine.createObject(SplineInterpolator::kDirectorName, &setUp->transform(), false);
    director = manager->addComponent<Director>();
    director->target = camera;
    director->skipButton = skip;
    for (size_t k = 0; k < durations.size(); ++k) {
      bl::Object* root = f.makeStraightPath("Path " + std::to_string(k), 3);
      markerRoots.push_back(root);
      auto* props = f.engine.createObject("Props " + std::to_string(k))->addComponent<SplinePathProps>();
      props->SplineRoot = root;
      props->Duration = durations[k];
      props->HideOnExecute = false;
      director->paths.emplace_back(props);
    }
  }
  // Switched on last, as a scene load would: the director copies its first path on creation.
  void start() { manager->setActive(true); }
};

}  // namespace busline::test
