/*
 * Turns the JSON parameters of a bus into a BusParams, starting from the defaults and overwriting
 * a field when its value passes the checks. parseBusParams walks the top-level keys and hands
 * colours, drive values and plain numbers to the helpers, which look keys up in constant tables.
 * Problems go into one shared error list and parsing carries on, so a single call can report
 * several. The fit of the axles is tested last, because it depends on the final mix of given and
 * default values.
 */
#include "content/bus/bus_params.h"

#include <optional>
#include <sstream>

namespace busline {

namespace {

// One row of a number table. The pointer to member lets the same reader fill either BusParams or
// BusDrive.
template <class Owner>
struct NumberKey {
  const char* key;
  float Owner::*field;
  // Both ends are allowed values.
  float min, max;
  const char* unit;
};

const NumberKey<BusParams> kShapeKeys[] = {
    {"length", &BusParams::length, 6, 18, "m"},
    {"width", &BusParams::width, 2, 3.2f, "m"},
    {"height", &BusParams::height, 2.4f, 4.8f, "m"},
    {"wheelbase", &BusParams::wheelbase, 3, 8, "m"},
    {"frontOverhang", &BusParams::frontOverhang, 0.6f, 4, "m"},
    {"wheelRadius", &BusParams::wheelRadius, 0.3f, 0.7f, "m"},
};

const NumberKey<BusDrive> kDriveKeys[] = {
    {"mass", &BusDrive::mass, 2000, 30000, "kg"},
    {"engineTorque", &BusDrive::engineTorque, 0, 100000, "N*m"},
    {"gearRatio", &BusDrive::gearRatio, 0.01f, 100, ""},
    {"maxSpeed", &BusDrive::maxSpeed, 10, 300, "km/h"},
    {"maxReverseSpeed", &BusDrive::maxReverseSpeed, 5, 60, "km/h"},
    {"steerAngleMax", &BusDrive::steerAngleMax, 5, 60, "degrees"},
    {"comHeight", &BusDrive::comHeight, 0.2f, 2.5f, "m"},
    {"comForward", &BusDrive::comForward, -3, 3, "m"},
    {"frontGrip", &BusDrive::frontGrip, 0.3f, 3, ""},
    {"rearGrip", &BusDrive::rearGrip, 0.3f, 3, ""},
    {"tractionGrip", &BusDrive::tractionGrip, 0.3f, 3, ""},
    {"rollCentre", &BusDrive::rollCentre, 0, 2, "m"},
    {"springFrequency", &BusDrive::springFrequency, 0.5f, 5, "Hz"},
    {"springDamping", &BusDrive::springDamping, 0.1f, 2, ""},
    {"rollingResistance", &BusDrive::rollingResistance, 0, 0.1f, ""},
};

struct ColorKey {
  const char* key;
  bl::Color BusColors::*field;
};

const ColorKey kColorKeys[] = {
    {"body", &BusColors::body},
    {"stripe", &BusColors::stripe},
    {"roof", &BusColors::roof},
    {"trim", &BusColors::trim},
};

struct StyleName {
  const char* name;
  BusStyle style;
};

const StyleName kStyles[] = {
    {"city", BusStyle::City},       {"coach", BusStyle::Coach},
    {"school", BusStyle::School},   {"doubleDecker", BusStyle::DoubleDecker},
    {"shuttle", BusStyle::Shuttle}, {"electric", BusStyle::Electric},
};

// Stream output drops trailing zeros, so 3.2f appears in a message as "3.2", where std::to_string
// would give "3.200000".
std::string formatNumber(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Reads one number key of a table into `owner`; false when `key` is not in the table.
template <class Owner, size_t N>
bool readNumber(const NumberKey<Owner> (&keys)[N], const std::string& prefix, const std::string& key,
                const nlohmann::json& value, Owner& owner, std::vector<std::string>& errors) {
  for (const auto& k : keys) {
    if (key != k.key) continue;
    // An empty unit also drops the space before it, giving "0.3 to 3" rather than "0.3 to 3 ".
    std::string range = formatNumber(k.min) + " to " + formatNumber(k.max) + (*k.unit ? " " : "") + k.unit;
    if (!value.is_number()) {
      errors.push_back("'" + prefix + key + "' must be a number from " + range + ", got " + value.dump());
    } else if (float v = value.get<float>(); !(v >= k.min && v <= k.max)) {
      errors.push_back("'" + prefix + key + "' must be from " + range + ", got " + value.dump());
    } else {
      owner.*k.field = v;
    }
    // True means the key is known, even if its value was refused; otherwise the caller would add a
    // second, "unknown key" error.
    return true;
  }
  return false;
}

// Writes `out` only on success, so a colour that fails on a later channel leaves the default
// whole.
bool readColor(const nlohmann::json& value, bl::Color& out) {
  if (value.is_string()) {
    std::optional<bl::Color> c = bl::tryParseHex(value.get<std::string>());
    if (c) out = *c;
    return c.has_value();
  }
  if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return false;
  // Alpha starts at 1, so [1, 0.5, 0] becomes an opaque {1, 0.5, 0, 1}. The size check above keeps
  // the loop within these four entries.
  float channels[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) return false;
    channels[i] = value[i].get<float>();
    if (!(channels[i] >= 0 && channels[i] <= 1)) return false;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

void readColors(const nlohmann::json& colors, BusColors& out, std::vector<std::string>& errors) {
  if (!colors.is_object()) {
    errors.push_back("'colors' must be an object of named colours, got " + colors.dump());
    return;
  }
  for (const auto& [key, value] : colors.items()) {
    const ColorKey* found = nullptr;
    for (const ColorKey& k : kColorKeys) {
      if (key == k.key) found = &k;
    }
    if (!found) {
      // The names are written out here, so a new row in kColorKeys needs this text changed too.
      errors.push_back("unknown colour 'colors." + key + "' (known: body, stripe, roof, trim)");
    } else if (!readColor(value, out.*found->field)) {
      errors.push_back("'colors." + key + "' must be \"#rrggbb\" or [r, g, b] from 0 to 1, got " +
                       value.dump());
    }
  }
}

void readDrive(const nlohmann::json& drive, BusDrive& out, std::vector<std::string>& errors) {
  if (!drive.is_object()) {
    errors.push_back("'drive' must be an object, got " + drive.dump());
    return;
  }
  for (const auto& [key, value] : drive.items()) {
    if (!readNumber(kDriveKeys, "drive.", key, value, out, errors))
      errors.push_back("unknown key 'drive." + key + "'");
  }
}

}  // namespace

BusParams parseBusParams(const nlohmann::json& params, std::vector<std::string>& errors) {
  BusParams out;
  if (params.is_null()) return out;
  if (!params.is_object()) {
    errors.push_back("bus parameters must be an object, got " + params.dump());
    return out;
  }
  for (const auto& [key, value] : params.items()) {
    if (key == "style") {
      bool known = false;
      for (const StyleName& s : kStyles) {
        // The type test must come first, since get<std::string>() throws on a value of another
        // type. A non-string thus ends in the same error as an unknown name.
        if (value.is_string() && value.get<std::string>() == s.name) {
          out.style = s.style;
          known = true;
        }
      }
      if (!known) {
        errors.push_back("'style' must be one of city, coach, school, doubleDecker, shuttle, electric, got " +
                         value.dump());
      }
    } else if (key == "colors") {
      readColors(value, out.colors, errors);
    } else if (key == "drive") {
      readDrive(value, out.drive, errors);
    } else if (!readNumber(kShapeKeys, "", key, value, out, errors)) {
      errors.push_back("unknown key '" + key + "'");
    }
  }
  // The axles must sit inside the body with room for the wheel arches at both ends.
  const float needed = out.wheelRadius + 0.45f;
  // The defaults give 11 - 2.4 - 5.6 = 3 m against 0.5 + 0.45 = 0.95 m needed. Setting length
  // alone to 7 gives -1 m and an error, though 7 is within its own range.
  const float rearOverhang = out.length - out.frontOverhang - out.wheelbase;
  if (rearOverhang < needed) {
    errors.push_back("'wheelbase' " + formatNumber(out.wheelbase) + " m and 'frontOverhang' " +
                     formatNumber(out.frontOverhang) + " m leave " + formatNumber(rearOverhang) +
                     " m behind the rear axle of a " + formatNumber(out.length) +
                     " m bus; it needs at least " + formatNumber(needed) + " m");
  }
  // Tested separately from the rear, so both ends can be reported. An overhang of 0.8 m passes its
  // table range but fails here with the default wheels.
  if (out.frontOverhang < needed) {
    errors.push_back("'frontOverhang' " + formatNumber(out.frontOverhang) +
                     " m leaves no room for the front wheel arches; it needs at least " +
                     formatNumber(needed) + " m");
  }
  // Values that fail the axle checks are still returned as given, so callers must look at `errors`
  // before relying on the proportions.
  return out;
}

}  // namespace busline
