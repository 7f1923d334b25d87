#pragma once
// Small pieces the hazard builders share: scene wiring by path, cameras for
// the cut-aways, the level's start position, and plain painted meshes.
#include <cstdint>
#include <string>

#include "content/people/person_look.h"
#include "platform/core/engine.h"
#include "platform/core/load_context.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/math/vec.h"
#include "platform/render/mesh_builder.h"

namespace busline {

struct CityModel;
struct LevelFile;

inline constexpr const char* kHazardHudPath = "/Canvas/HUD";
inline constexpr const char* kHazardFailedPath = "/Canvas/LevelFailed";
inline constexpr const char* kHazardObjectivePath = "/Canvas/ObjectiveDialog";
inline constexpr const char* kHazardCountdownTextPath = "/Canvas/HUD/Countdowns/Countdown/Time";

// Sets `field` to the scene object at `path` once the whole scene is built.
inline void hazardWireObject(bl::LoadContext& ctx, const std::string& path, bl::Ref<bl::Object>& field) {
  ctx.deferReference(path, [&field](bl::Object& o, const std::string&, bl::LoadContext&) { field = &o; });
}

template <class T>
void hazardWireComponent(bl::LoadContext& ctx, const std::string& path, bl::Ref<T>& field) {
  ctx.deferReference(path, [&field, path](bl::Object& o, const std::string&, bl::LoadContext& c) {
    field = o.getComponent<T>();
    if (!field) c.error("hazards: '" + path + "' has no component the hazard needs");
  });
}

// An inactive cut-away camera at `at` looking at `target`, drawn over the driving camera, with a shake.
bl::Object* hazardViewCamera(bl::Engine& engine, const std::string& name, bl::Object& parent, bl::Vec3 at,
                             bl::Vec3 target);

// Where the bus stands when the level starts.
bl::Vec3 hazardStartPosition(const LevelFile& file, const CityModel& city);
float hazardStartHeading(const LevelFile& file, const CityModel& city);  // deg, 0 = +z

// A generated person of `kind` under `parent`, switched on, posed and on the shooter's animations.
bl::Object* hazardShooter(bl::Engine& engine, PersonKind kind, uint32_t seed, bl::Object& parent, bl::Vec3 at,
                          float heading);

// A child rendered with the vertex-coloured paint the buses use.
bl::Object* hazardPaintedPart(bl::Engine& engine, const std::string& name, bl::Object& parent,
                              const bl::MeshBuilder& mesh);

// A plain police car, a stand-in until the traffic's own cars carry police paint: white body, dark
// cabin, a light bar of one red and one blue lamp taking turns. Tagged harmless.
bl::Object* hazardPoliceCar(bl::Engine& engine, bl::Object& parent, bl::Vec3 at, float heading);

void buildBombHazard(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city,
                     bl::LoadContext& ctx);
void buildPoliceHazard(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city,
                       bl::LoadContext& ctx);
void buildGangsterHazard(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city,
                         bl::LoadContext& ctx);
void buildPedestrianHazard(bl::Engine& engine, bl::Object& level, const LevelFile& file,
                           const CityModel& city, bl::LoadContext& ctx);
void buildPrisonerHazard(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city,
                         bl::LoadContext& ctx);
void buildSoldierHazard(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city,
                        bl::LoadContext& ctx);
void buildAnimalHazard(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city,
                       bl::LoadContext& ctx);

}  // namespace busline
