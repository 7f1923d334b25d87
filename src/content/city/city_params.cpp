/*
 * Reads the city's parameters from JSON over the defaults and works out the size of the street
 * grid from them. Numeric keys go through one table of names, fields and limits, while the seed,
 * the spawn count and the start name have checks of their own. Problems are collected rather than
 * thrown, and the grid is checked only when nothing else was wrong.
 */
#include "content/city/city_params.h"

#include <cmath>
#include <sstream>

#include "content/city/destination_names.h"

namespace busline {

namespace {

// The ring road runs this far inside the city square, and the grid's outer streets this far inside the ring.
constexpr float kRingInset = 60;    // m
constexpr float kRingToGrid = 140;  // m

// Ties a JSON key to the field it fills through a pointer to member, so one piece of code can
// check and store every float parameter.
struct NumberKey {
  const char* key;
  float CityParams::*field;
  float min, max;
  const char* unit;
};

// Both limits are inclusive. A new float parameter needs only a row here, and an empty unit leaves
// the unit out of messages.
const NumberKey kNumberKeys[] = {
    {"size", &CityParams::size, 1600, 4000, "m"},
    {"blockSize", &CityParams::blockSize, 100, 300, "m"},
    {"nodeSpacing", &CityParams::nodeSpacing, 10, 60, "m"},
    {"aiPathLength", &CityParams::aiPathLength, 200, 10000, "m"},
    {"trafficGroupLength", &CityParams::trafficGroupLength, 50, 10000, "m"},
    {"buildingFill", &CityParams::buildingFill, 0, 1, ""},
    {"treeDensity", &CityParams::treeDensity, 0, 1, ""},
};

// Stream output drops trailing zeros, so a limit reads "1600" where std::to_string would give
// "1600.000000".
std::string formatNumber(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

// The default size of 2000 gives 1000 - 60 - 140 = 800 m.
float gridHalfExtent(const CityParams& p) {
  return p.size * 0.5f - kRingInset - kRingToGrid;
}

float ringHalfExtent(const CityParams& p) {
  return p.size * 0.5f - kRingInset;
}

// The defaults give 800 / 160 = 5 blocks each side of the middle, so 11 lines; the count is always
// odd.
int gridLineCount(const CityParams& p) {
  return 2 * static_cast<int>(std::lround(gridHalfExtent(p) / p.blockSize)) + 1;
}

// A rejected value leaves its default in place, so the result is complete either way, and the
// caller must look at `errors` to learn whether to use it.
CityParams parseCityParams(const nlohmann::json& params, std::vector<std::string>& errors) {
  CityParams out;
  if (params.is_null()) return out;
  if (!params.is_object()) {
    errors.push_back("city parameters must be an object, got " + params.dump());
    return out;
  }
  for (const auto& [key, value] : params.items()) {
    if (key == "seed") {
      // A whole number may be held as signed or unsigned, so both are accepted; 7.0 is a
      // floating-point value and is refused.
      if (value.is_number_unsigned() || (value.is_number_integer() && value.get<int64_t>() >= 0)) {
        out.seed = value.get<uint64_t>();
      } else {
        errors.push_back("'seed' must be a whole number of 0 or more, got " + value.dump());
      }
      continue;
    }
    if (key == "aiSpawnPaths") {
      if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() <= 1000) {
        out.aiSpawnPaths = value.get<int>();
      } else {
        errors.push_back("'aiSpawnPaths' must be a whole number from 0 to 1000, got " + value.dump());
      }
      continue;
    }
    if (key == "start") {
      if (!value.is_string()) {
        errors.push_back("'start' must be a destination name, got " + value.dump());
      } else if (!isDestinationName(value.get<std::string>())) {
        errors.push_back("'start': " + unknownDestinationMessage(value.get<std::string>()));
      } else {
        out.start = value.get<std::string>();
      }
      continue;
    }
    const NumberKey* known = nullptr;
    for (const NumberKey& k : kNumberKeys) {
      if (key == k.key) known = &k;
    }
    if (!known) {
      errors.push_back("unknown parameter '" + key + "'");
      continue;
    }
    const std::string range = formatNumber(known->min) + " to " + formatNumber(known->max) +
                              (*known->unit ? std::string(" ") + known->unit : std::string());
    if (!value.is_number()) {
      errors.push_back("'" + key + "' must be a number from " + range + ", got " + value.dump());
      continue;
    }
    const double v = value.get<double>();
    // NaN fails every comparison and would slip past the limits, hence the separate test for
    // finite values.
    if (!std::isfinite(v) || v < known->min || v > known->max) {
      errors.push_back("'" + key + "' must be from " + range + ", got " + value.dump());
      continue;
    }
    out.*(known->field) = static_cast<float>(v);
  }
  // Runs only while `errors` is empty, since a rejected size would be judged here by its default.
  // A blockSize of 300 with the default size gives 800 / 300, rounded to 3, so 7 lines, which is
  // too few.
  if (errors.empty() && gridLineCount(out) < kMinGridLines) {
    errors.push_back("'size' " + formatNumber(out.size) + " with 'blockSize' " + formatNumber(out.blockSize) +
                     " gives " + std::to_string(gridLineCount(out)) +
                     " grid lines each way; the city needs at least " + std::to_string(kMinGridLines) +
                     ": raise 'size' or lower 'blockSize'");
  }
  return out;
}

}  // namespace busline
