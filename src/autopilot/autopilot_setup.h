#pragma once
// Registering the autopilot, and putting it into the level scenes of a run
// started with --autopilot.
#include <string>

namespace bl {
class Engine;
}

namespace busline {

class Autopilot;

void registerAutopilotTypes(bl::Engine& engine);

// An object "Autopilot" in the loaded scene, driving its level. nullptr, with
// `why` saying so, when the scene has no bus or no level to drive.
Autopilot* addAutopilot(bl::Engine& engine, std::string* why = nullptr);

// From now on every scene loaded with a bus and a level route gets an autopilot.
// The first scene loaded without them is reported as an error, since the run
// asked for something that cannot happen there.
void driveLevelsByAutopilot(bl::Engine& engine);

}  // namespace busline
