#pragma once
// The bus generator: {"generator": "bus", "params": {...}} in a template
// builds a whole bus from a few numbers and colours (see bus_params.h and
// bus_builder.h). The vehicle components a bus carries (CarControl,
// LampBlinker) must be registered as types too, for data and cloning.
namespace bl {
class Engine;
}

namespace busline {

void registerBusContent(bl::Engine& engine);

}  // namespace busline
