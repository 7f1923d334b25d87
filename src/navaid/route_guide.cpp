/*
 * Leads the bus to its next target with an arrow and a line on the map. Each frame checks that the
 * aid is wanted and its parts are found, feeds the bus's movement to the goals, and picks a
 * target. A new route is planned only when the target, the palette or the distance from the old
 * route calls for it. The aim is then read off the route and the arrow placed, while the drawn
 * line stays as planned. Without a bus, a city or a target both are hidden.
 */
#include "navaid/route_guide.h"

#include <cmath>

#include "autopilot/drive_plan.h"
#include "content/city/city_geometry.h"
#include "content/city/city_info.h"
#include "content/city/city_model.h"
#include "options/nav_palette.h"
#include "options/player_options.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "state/constants.h"
#include "vehicle/addons/mini_map_view.h"

namespace busline {

using bl::Vec2;
using bl::Vec3;

namespace {

constexpr float kPanelMargin = 24;              // px kept between the arrow and a countdown panel
const Vec3 kArrowTip{0, 0.2f, 1.6f};            // m, the arrow's tip from its middle, in its own axes
constexpr float kArrowScaleBesidePanel = 0.6f;  // of its size, while a countdown panel shows

// A flat arrow pointing along +z, 0.35 m thick; the one leading to a bay
// carries a square block at its tail, so the two differ in shape, not only colour.
std::shared_ptr<bl::Mesh> guideArrowMesh(bool toBay) {
  bl::MeshBuilder b;
  const std::vector<Vec2> outline = {{-0.45f, -1.4f}, {0.45f, -1.4f}, {0.45f, 0.2f}, {1.2f, 0.2f},
                                     {0, 1.6f},       {-1.2f, 0.2f},  {-0.45f, 0.2f}};
  // The outline is laid flat on the right and forward axes and starts 0.175 m below the middle, so
  // the 0.35 m thickness is centred on the origin.
  b.addExtrusion(outline, {0, -0.175f, 0}, bl::Vec3::right(), bl::Vec3::forward(), {0, 0.35f, 0});
  // Reaches from z -2.4 to -1.4, where it meets the end of the shaft.
  if (toBay) b.addBox({0, 0, -1.9f}, {1.3f, 0.35f, 1.0f});
  return b.build();
}

bl::Object* activeLevel(bl::Engine& engine) {
  bl::Object* levels = engine.find("Levels");
  if (!levels) return nullptr;
  for (bl::Transform* child : levels->transform().children()) {
    if (child->object().activeSelf()) return &child->object();
  }
  return nullptr;
}

}  // namespace

void RouteGuide::describe(bl::TypeBuilder<RouteGuide>& t) {
  t.field("arrowHeight", &RouteGuide::arrowHeight)
      .field("lowestArrowHeight", &RouteGuide::lowestArrowHeight)
      .field("arrowTilt", &RouteGuide::arrowTilt)
      .field("lookAhead", &RouteGuide::lookAhead)
      .field("strayDistance", &RouteGuide::strayDistance)
      .field("mapLineHeight", &RouteGuide::mapLineHeight)
      .field("mapLineWidth", &RouteGuide::mapLineWidth)
      .field("countdownPanel", &RouteGuide::countdownPanel)
      .field("mapLayer", &RouteGuide::mapLayer)
      .readout("arrowShown", [](const RouteGuide& g) { return g.arrowShown(); })
      .readout("arrowHeading", [](const RouteGuide& g) { return g.arrowHeading(); })
      .readout("routeLength", [](const RouteGuide& g) { return g.route().length(); });
}

void RouteGuide::onCreate() {
  // The layer is later used as a shift in the camera masks, so a bad value is replaced here before
  // the map line takes it.
  if (mapLayer < 0 || mapLayer > 31) {
    engine().log().error("RouteGuide on '" + object().path() + "': mapLayer must be 0 to 31, got " +
                         std::to_string(mapLayer) + "; 30 is used");
    mapLayer = 30;
  }
  arrowPaint_ = std::make_shared<bl::Material>();
  arrowPaint_->shading = bl::Shading::Unlit;
  linePaint_ = std::make_shared<bl::Material>();
  linePaint_->shading = bl::Shading::Unlit;

  // Starts switched off, like the map line below: neither shows until a frame has found a target.
  arrow_ = engine().createObject("Guide Arrow", &object().transform(), false);
  for (bool toBay : {false, true}) {
    bl::Object* look = engine().createObject(toBay ? "To Bay" : "To Gate", &arrow_->transform(), !toBay);
    auto* renderer = look->addComponent<bl::MeshRenderer>();
    renderer->setMesh(guideArrowMesh(toBay));
    // Both looks share one material, so a single colour change covers whichever is on.
    renderer->setSharedMaterial(arrowPaint_);
    renderer->castShadows = false;
    (toBay ? bayArrow_ : gateArrow_) = look;
  }
  mapLine_ = engine().createObject("Route On Map", &object().transform(), false);
  mapLine_->setLayer(mapLayer);
  auto* line = mapLine_->addComponent<bl::MeshRenderer>();
  line->setSharedMaterial(linePaint_);
  line->castShadows = false;
  line->receiveShadows = false;
}

bool RouteGuide::arrowShown() const {
  return arrow_ && arrow_->activeSelf();
}

bool RouteGuide::findParts() {
  // The bus is looked up again whenever its reference is empty, even after the other parts were
  // found; those are searched for only until they turn up once.
  if (!bus_) bus_ = engine().findWithTag("Car");
  if (!bus_) return false;
  if (partsFound_) return true;
  auto* info = engine().findObjectOfType<CityInfo>();
  if (!info || !info->model) return false;
  city_ = info->model;
  goals_ = LevelGoals::find(engine());
  bl::Object* level = activeLevel(engine());
  levelRoot_ = level;
  partsFound_ = true;
  // Starts the movement record at the bus itself, so the first step given to the goals has no
  // length instead of running from a place the bus never was.
  lastBus_ = bl::xz(bus_->transform().position());
  return true;
}

std::optional<NavTarget> RouteGuide::currentTarget() {
  // Gates come before bays: a spot is considered only when no gate is left or no goals were found.
  if (goals_.found() && !goals_.gatesDone()) {
    return NavTarget{NavTarget::Kind::Gate, goals_.gatesLeft().front().point};
  }
  if (!levelRoot_) return std::nullopt;
  bl::Transform* spots = levelRoot_->transform().find("Spots");
  if (!spots) return std::nullopt;
  // A served spot is switched off: the first one still on is the one to drive to.
  for (bl::Transform* spot : spots->children()) {
    if (!spot->object().activeInHierarchy()) continue;
    const Vec2 at = bl::xz(spot->position());
    const std::optional<BayGoal> bay = bayAt(*city_, at);
    return NavTarget{NavTarget::Kind::Bay, bay ? bay->area.center : at};
  }
  return std::nullopt;
}

void RouteGuide::everyFrame() {
  const bool wanted =
      PlayerOptions(engine()).on(Option::NavAid) && !Constants::isLevelComplete && !Constants::isLevelFail;
  if (!wanted || !findParts()) {
    show(false);
    return;
  }
  const Vec2 bus = bl::xz(bus_->transform().position());
  goals_.update(lastBus_, bus);
  lastBus_ = bus;
  target_ = currentTarget();
  if (!target_) {
    show(false);
    return;
  }
  const bool colourBlind = PlayerOptions(engine()).on(Option::ColourBlindPalette);
  // Measured against last frame's progress, since the new one is worked out below. An empty route
  // never counts as strayed, so a failed plan is not tried again each frame.
  const bool strayed = !route_.empty() && bl::distance(route_.pointAt(aim_.progress), bus) > strayDistance;
  // On the first run nothing has been planned for, so the target differs and a route is made. A
  // palette switch comes through here too because planning also sets the colours.
  if (plannedFor_ != target_ || strayed || colourBlind != colourBlind_) {
    colourBlind_ = colourBlind;
    plan(bus, bus_->transform().eulerAngles().y);
  }
  aim_ = aimArrow(route_, aim_.progress, bus, *target_, lookAhead);
  placeArrow(bus, bus_->transform().position().y);
}

void RouteGuide::plan(Vec2 bus, float busHeading) {
  plannedFor_ = target_;
  // Progress belongs to the old route; back at 0, the search begins at the new route's start.
  aim_ = {};
  std::vector<GateGoal> gates;
  std::optional<BayGoal> bay;
  if (target_->kind == NavTarget::Kind::Gate) {
    gates.push_back(goals_.gatesLeft().front());
  } else {
    bay = bayAt(*city_, target_->point);
  }
  DrivePlan planned = planDrive(city_->lanes, bus, busHeading, gates, bay);
  // The last error is remembered so that a repeated one is logged once; a success clears it, and
  // the same failure later is reported again.
  if (!planned.error.empty() && planned.error != problem_) {
    // The arrow then points straight at the target: still a help, so only a warning.
    engine().log().warning("RouteGuide: no route to the next target: " + planned.error);
  }
  problem_ = planned.error;
  route_ = std::move(planned.path);
  const NavPalette& palette = navPalette(colourBlind_);
  setArrowLook(target_->kind);
  linePaint_->color = target_->kind == NavTarget::Kind::Gate ? palette.arrowToGate : palette.arrowToBay;
  drawMapLine();
}

void RouteGuide::setArrowLook(NavTarget::Kind kind) {
  const NavPalette& palette = navPalette(colourBlind_);
  const bool toBay = kind == NavTarget::Kind::Bay;
  arrowPaint_->color = toBay ? palette.arrowToBay : palette.arrowToGate;
  if (gateArrow_) gateArrow_->setActive(!toBay);
  if (bayArrow_) bayArrow_->setActive(toBay);
}

void RouteGuide::drawMapLine() {
  auto* renderer = mapLine_ ? mapLine_->getComponent<bl::MeshRenderer>() : nullptr;
  if (!renderer) return;
  if (route_.empty()) {
    renderer->setMesh(nullptr);
    return;
  }
  // City coordinates become the mesh's own here, so the line fits the streets only while this
  // object stays unmoved, unturned and unscaled at the world's origin.
  std::vector<Vec3> points;
  points.reserve(route_.points().size());
  for (const Vec2 p : route_.points()) points.push_back({p.x, mapLineHeight, p.y});
  bl::MeshBuilder b;
  b.addStrip(points, mapLineWidth);
  renderer->setMesh(b.build());
  // Repeated with each drawn route so that cameras added since the last one get their masks set as
  // well.
  hideMapLineFromOtherCameras();
}

void RouteGuide::hideMapLineFromOtherCameras() {
  // The line floats above the roofs for the map's camera; any other camera would see it in the sky.
  const int bit = 1 << mapLayer;
  for (bl::Camera* camera : engine().findObjectsOfType<bl::Camera>(true)) {
    if (camera->object().getComponent<MiniMapView>()) {
      camera->cullingMask |= bit;
    } else {
      camera->cullingMask &= ~bit;
    }
  }
}

void RouteGuide::placeArrow(Vec2 bus, float busY) {
  // Comes first because an earlier frame may have hidden the arrow for the panel; the test below
  // can still hide it again.
  show(true);
  const bl::Quat turn = bl::fromEuler({arrowTilt, aim_.heading, 0});
  // While a countdown panel shows, the arrow shrinks and sinks towards the roof until it clears the
  // panel on screen; if even that does not clear it, it stays hidden rather than cover the count.
  bl::RectTransform* rect =
      countdownPanel && countdownPanel->object().activeInHierarchy() ? countdownPanel.get() : nullptr;
  bl::Camera* camera = rect ? bl::Camera::main(engine()) : nullptr;
  float height = arrowHeight;
  float scale = 1;
  if (camera) {
    scale = kArrowScaleBesidePanel;
    bl::Rect area = rect->screenRect();
    area = {area.x - kPanelMargin, area.y - kPanelMargin, area.width + 2 * kPanelMargin,
            area.height + 2 * kPanelMargin};
    // Its tip rises above its middle on screen: both must stay out of the panel.
    auto covers = [&](float h) {
      const Vec3 middle{bus.x, busY + h, bus.y};
      // The tip is shrunk and turned like the arrow itself: at scale 0.6 it lies 0.96 m ahead of
      // the middle before the tilt.
      for (const Vec3 at : {middle, middle + turn * (kArrowTip * scale)}) {
        const Vec3 screen = camera->worldToScreenPoint(at);
        if (screen.z > 0 && area.contains({screen.x, screen.y})) return true;
      }
      return false;
    };
    while (height > lowestArrowHeight && covers(height)) height -= 0.1f;
    // The loop ends either clear of the panel or at about the lowest height, less than one 0.1 m
    // step under it; this test tells which.
    if (covers(height)) {
      show(false);
      return;
    }
  }
  arrow_->transform().setLocalScale({scale, scale, scale});
  arrow_->transform().setPose({bus.x, busY + height, bus.y}, turn);
}

void RouteGuide::show(bool on) {
  if (arrow_ && arrow_->activeSelf() != on) arrow_->setActive(on);
  if (mapLine_ && mapLine_->activeSelf() != on) mapLine_->setActive(on);
}

}  // namespace busline
