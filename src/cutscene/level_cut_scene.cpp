/*
 * Builds the director's camera paths from the names in the active level, then clears the screen
 * for the flight. onCreate finds the level and city data and calls addPath for each name the city
 * knows. onFirstFrame switches off the game camera and the listed UI, and onDisable brings back
 * the UI it hid.
 */
#include "cutscene/level_cut_scene.h"

#include "content/city/city_info.h"
#include "content/city/city_model.h"
#include "cutscene/spline_path_manager.h"
#include "level/level_content.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

namespace {

const LevelContent* activeLevelContent(const bl::Object& levels) {
  for (bl::Transform* child : levels.transform().children()) {
    const bl::Object& level = child->object();
    // Tests the child's own switch, not that of its parents. An active child without LevelContent
    // is passed over, and the first one that has it wins.
    if (!level.activeSelf()) continue;
    if (const auto* content = level.getComponent<LevelContent>()) return content;
  }
  return nullptr;
}

const CameraPath* cameraPathNamed(const CityModel& model, const std::string& name) {
  for (const CameraPath& p : model.cameraPaths) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

}  // namespace

void LevelCutScene::describe(bl::TypeBuilder<LevelCutScene>& t) {
  t.field("director", &LevelCutScene::director)
      .field("levels", &LevelCutScene::levels)
      .field("city", &LevelCutScene::city)
      .field("pathsRoot", &LevelCutScene::pathsRoot)
      .field("hideWhilePlaying", &LevelCutScene::hideWhilePlaying);
}

void LevelCutScene::error(const std::string& what) {
  engine().log().error("LevelCutScene on '" + object().path() + "': " + what);
}

void LevelCutScene::onCreate() {
  // Each early return adds no path; if the director has none from elsewhere, onFirstFrame then
  // leaves camera and UI alone.
  if (!director) return error("no director to give the paths to");
  const LevelContent* content = levels ? activeLevelContent(*levels) : nullptr;
  if (!content) return error("no level is switched on under 'levels'; the cut-scene has no paths");
  const CityInfo* info = city ? city->getComponent<CityInfo>() : nullptr;
  if (!info || !info->model) return error("no city model on 'city'; the cut-scene has no paths");
  for (const std::string& name : content->cutScene) {
    if (const CameraPath* path = cameraPathNamed(*info->model, name)) {
      addPath(name, *path);
    } else {
      error("level " + std::to_string(content->levelNum) + " names the camera path '" + name +
            "', which the city does not have; it is left out");
    }
  }
}

void LevelCutScene::onFirstFrame() {
  // The game camera stays off while the paths play; the hand-over or the skip switches it back on.
  // Not on creation: the scene load switches its roots on after this object's creation. With no
  // paths nothing flies and nothing is taken away.
  if (!director || director->paths.empty() || director->handedOver()) return;
  if (director->mainCamera) director->mainCamera->setActive(false);
  for (auto& o : hideWhilePlaying) {
    // Objects that were already off are not recorded, so onDisable does not switch on something
    // that was hidden for another reason.
    if (!o || !o->activeSelf()) continue;
    o->setActive(false);
    hidden_.push_back(o);
  }
}

void LevelCutScene::onDisable() {
  for (auto& o : hidden_) {
    if (o) o->setActive(true);
  }
  // Emptied so that a later disable does not switch these objects on again.
  hidden_.clear();
}

// Relies on onCreate having checked `city` and `director`. Markers are required and are tested
// before the holder is created, so a path left out leaves no empty object behind. A missing focus
// is allowed: the path is then flown without a look-at target.
void LevelCutScene::addPath(const std::string& name, const CameraPath& path) {
  bl::Transform* markers = city->transform().find("Camera Paths/" + name);
  bl::Transform* focus = city->transform().find("Camera Targets/" + name);
  if (!markers) return error("the city has no markers 'Camera Paths/" + name + "'; the path is left out");
  bl::Object* holder = engine().createObject(name, pathsRoot ? &pathsRoot->transform() : &transform());
  auto* props = holder->addComponent<SplinePathProps>();
  props->SplineRoot = &markers->object();
  props->Duration = path.duration;
  props->WrapMode = eWrapMode::ONCE;  // a looping fly-over would never hand over
  props->HideOnExecute = false;       // the markers must stay active to be collected
  props->lookAtTarget = focus != nullptr;
  if (focus) props->target = &focus->object();
  // Appended in the order in which the level names the paths.
  director->paths.emplace_back(props);
}

}  // namespace busline
