#pragma once
// What every bus carries for crashes and blasts: the crash detection with its
// bump and crash sounds and the black windscreen, and the physical blast.
// Called once by the bus generator.
namespace bl {
class Engine;
class Object;
}  // namespace bl

namespace busline {

void addBusCrashParts(bl::Engine& engine, bl::Object& bus);

}  // namespace busline
