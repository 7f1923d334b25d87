#include <string>
#include <vector>

#include "content/levels/level_file.h"
#include "content/people/person_builder.h"
#include "hazards/hazard_parts.h"

namespace busline {

namespace {

// Police cars parked on the pavement side of the bay, clear of the queue and of the bus's way in
// (bay axes: x to the door's side, z along the bay).
constexpr bl::Vec3 kPrisonerCarsAt[] = {{6.5f, 0, -12}, {6.5f, 0, 14}};

// Every third in the line is an officer escorting the other two.
PersonKind prisonerKindInLine(int index) {
  return index % 3 == 2 ? PersonKind::Policeman : PersonKind::Prisoner;
}

// The queue's people made over as prisoners and policemen, each where the passenger stood, so
// that the walk-in and the check-in at the door take them as they take anyone.
void prisonerQueue(bl::Engine& engine, bl::Object& queue, uint32_t seed) {
  std::vector<bl::Object*> waiting;
  for (int k = 0; k < queue.transform().childCount(); ++k)
    waiting.push_back(&queue.transform().child(k)->object());
  for (size_t k = 0; k < waiting.size(); ++k) {
    const PersonKind kind = prisonerKindInLine(static_cast<int>(k));
    bl::Object* person = makePerson(engine, kind, seed + static_cast<uint32_t>(k), &queue);
    person->setName(std::string(personKindName(kind)) + std::to_string(k + 1));
    person->transform().setLocalPosition(waiting[k]->transform().localPosition());
    person->transform().setLocalRotation(waiting[k]->transform().localRotation());
    engine.destroyImmediate(waiting[k]);
    person->setActive(true);
  }
}

}  // namespace

void buildPrisonerHazard(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel&,
                         bl::LoadContext& ctx) {
  bool pickup = false;
  for (const LevelSpot& s : file.spots) {
    if (s.kind != SpotKind::Pickup) continue;
    const std::string name = std::string(spotKindName(s.kind)) + " " + s.destination;
    bl::Transform* spot = level.transform().find("Spots/" + name);
    if (!spot) continue;
    pickup = true;
    if (bl::Transform* queue = spot->find("Passengers"))
      prisonerQueue(engine, queue->object(), static_cast<uint32_t>(file.level * 100));
    bl::Object* police = engine.createObject("Police " + s.destination, &level.transform());
    for (bl::Vec3 at : kPrisonerCarsAt)
      hazardPoliceCar(engine, *police, spot->transformPoint(at), spot->eulerAngles().y);
  }
  if (!pickup)
    ctx.error("hazards: level " + std::to_string(file.level) + ": prisoners need a pick-up spot to board at");
}

}  // namespace busline
