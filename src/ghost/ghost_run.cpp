/*
 * Records the bus while the stopwatch runs and replays an earlier recording as a translucent copy.
 * The level number and difficulty read on the first frame pick the file that is loaded then and
 * written later. Each frame feeds recorder_ until the run is completed or failed, and poses the
 * ghost from best_. The two tracks stay apart: a new record goes to disk without replacing best_.
 * The ghost's objects and materials are made the first time it has to show.
 */
#include "ghost/ghost_run.h"

#include "ghost/ghost_file.h"
#include "missions/time_script.h"
#include "options/player_options.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/storage/app_folders.h"
#include "state/constants.h"

namespace busline {

namespace {

Pose poseOf(const bl::Object& o) {
  return {o.transform().position(), o.transform().rotation()};
}

}  // namespace

void GhostRun::describe(bl::TypeBuilder<GhostRun>& t) {
  t.field("timer", &GhostRun::timer)
      .field("tint", &GhostRun::tint)
      .field("sampleInterval", &GhostRun::sampleInterval)
      .readout("hasBestRun", [](const GhostRun& g) { return g.hasBestRun(); })
      .readout("bestSeconds", [](const GhostRun& g) { return g.bestSeconds(); })
      .readout("ghostShown", [](const GhostRun& g) { return g.ghostShown(); })
      .readout("recordedPoses",
               [](const GhostRun& g) { return static_cast<int>(g.recorded().samples.size()); });
}

void GhostRun::onCreate() {
  // The negated test catches NaN too. It must come before the recorder is built: with an interval
  // of 0 each sample would be due at 0 s and the loop in PoseRecorder::add would never end.
  if (!(sampleInterval > 0)) {
    engine().log().error("GhostRun on '" + object().path() + "': sampleInterval must be above 0, got " +
                         std::to_string(sampleInterval) + "; 0.1 s is used");
    sampleInterval = 0.1f;
  }
  recorder_ = PoseRecorder(sampleInterval);
}

void GhostRun::onFirstFrame() {
  levelNum_ = Constants::levelNum;
  easyMode_ = Constants::easyModeSelected;
  loadBestRun();
}

void GhostRun::onDestroy() {
  // The ghost is a scene root of its own: it goes with this component, unless the scene takes both.
  if (ghost_ && !ghost_->isDestroying()) engine().destroy(ghost_.get());
}

bool GhostRun::ghostShown() const {
  return ghost_ && ghost_->activeSelf();
}

void GhostRun::loadBestRun() {
  const bl::AppFolders* folders = bl::appFolders(engine());
  if (!folders) return;
  GhostRead read = readGhost(ghostFile(folders->data, levelNum_, easyMode_), levelNum_, easyMode_);
  if (!read.problem.empty()) engine().log().warning(read.problem);
  best_ = std::move(read.track);
}

// Retried each frame until both are found, so the stopwatch and the bus may appear after this
// component. A timer already set in the field is kept.
bool GhostRun::findParts() {
  if (!timer) {
    if (bl::Object* time = engine().find("Time")) timer = time->getComponent<TimeScript>();
  }
  if (!bus_) bus_ = engine().findWithTag("Car");
  return timer && bus_;
}

void GhostRun::everyFrame() {
  if (!findParts()) return;
  const float t = timer->gameTime;
  if (!timer->started()) {
    showGhost(false, 0);
    return;
  }
  if (!runEnded_) {
    // Completion is tested first, so it wins if both flags are set. runEnded_ then stays true,
    // which stops the recording and lets keepIfBest run at most once.
    if (Constants::isLevelComplete) {
      runEnded_ = true;
      keepIfBest(t);
    } else if (Constants::isLevelFail) {
      runEnded_ = true;
    } else {
      recorder_.add(t, poseOf(*bus_));
    }
  }
  // showGhost reads best_ unchecked, so it may be told to show only when best_ holds a run. With a
  // best run of 95 s the ghost is hidden at 95.1 s.
  showGhost(PlayerOptions(engine()).on(Option::Ghost) && best_ && t <= best_->runSeconds, t);
}

void GhostRun::keepIfBest(float seconds) {
  if (!(seconds > 0) || recorder_.track().empty()) return;
  // A tie keeps the older run: 90 s against a kept 90 s writes nothing.
  if (best_ && best_->runSeconds <= seconds) return;
  PoseTrack track = recorder_.finish(seconds);
  const bl::AppFolders* folders = bl::appFolders(engine());
  if (!folders) {
    engine().log().warning("GhostRun: the engine has no data folder; the best run is not kept");
    return;
  }
  const std::string problem =
      writeGhost(ghostFile(folders->data, levelNum_, easyMode_), levelNum_, easyMode_, track);
  if (!problem.empty()) {
    engine().log().warning("GhostRun: the best run is not kept: " + problem);
    return;
  }
  // The ghost in view stays the run it was racing; the next attempt races this one.
}

void GhostRun::showGhost(bool show, float t) {
  if (!show) {
    if (ghost_) ghost_->setActive(false);
    return;
  }
  if (!ghost_) ghost_ = buildGhost();
  if (!ghost_) return;
  const Pose pose = best_->at(t);
  ghost_->transform().setPose(pose.position, pose.rotation);
  ghost_->setActive(true);
}

std::shared_ptr<bl::Material> GhostRun::seeThrough(const std::shared_ptr<bl::Material>& source) {
  // Parts that share a material share one ghost copy of it; parts with no material share one too,
  // stored under null.
  for (const auto& [from, to] : materials_) {
    if (from == source) return to;
  }
  auto m = source ? std::make_shared<bl::Material>(*source) : std::make_shared<bl::Material>();
  m->blend = bl::BlendMode::Alpha;
  // The tint's alpha replaces the source's instead of multiplying it: with the default tint (1,
  // 0.5, 0) becomes (0.6, 0.425, 0) at alpha 0.5.
  m->color = {m->color.r * tint.r, m->color.g * tint.g, m->color.b * tint.b, tint.a};
  m->emission = bl::Color::black();
  materials_.push_back({source, m});
  return m;
}

bl::Object* GhostRun::buildGhost() {
  // A scene root of its own, so the ghost never moves with what holds this component.
  bl::Object* root = engine().createObject("Ghost Bus", nullptr, false);
  const bl::Transform& bus = bus_->transform();
  const bl::Quat toBus = bl::inverse(bus.rotation());
  const bl::Vec3 busScale = bus.lossyScale();
  for (bl::MeshRenderer* source : bus_->getComponentsInChildren<bl::MeshRenderer>()) {
    if (!source->mesh()) continue;
    const bl::Transform& part = source->object().transform();
    bl::Object* copy = engine().createObject(source->object().name(), &root->transform());
    const bl::Vec3 scale = part.lossyScale();
    // Copies hang directly under the root however deep the part sits in the bus, so its world pose
    // is converted to the bus's axes. A part of world scale 3 on a bus of scale 2 gets 1.5.
    copy->transform().setLocalPosition(bus.inverseTransformPoint(part.position()));
    copy->transform().setLocalRotation(toBus * part.rotation());
    copy->transform().setLocalScale({scale.x / busScale.x, scale.y / busScale.y, scale.z / busScale.z});
    auto* renderer = copy->addComponent<bl::MeshRenderer>();
    renderer->setMesh(source->mesh());
    renderer->setSharedMaterial(seeThrough(source->sharedMaterial()));
    renderer->castShadows = false;
    renderer->receiveShadows = false;
  }
  return root;
}

}  // namespace busline
