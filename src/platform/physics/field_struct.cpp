/*
 * Converts the module's small value structs to and from JSON objects of named numbers. Each read
 * fills a copy of the current value through readFloatStruct, checks the limits if the type has
 * some, and assigns the copy only after everything passed. Keys left out therefore keep their
 * earlier values, and a failed read leaves the output as it was. The key names in read and write
 * must stay the same for saved data to load again.
 */
#include "platform/physics/field_struct.h"

#include <string>

#include "platform/physics/physics_material.h"
#include "platform/physics/wheel_friction.h"

namespace bl::physics_detail {

// Stores each good value at once through its pointer, so some fields may already have changed when
// it returns false. Callers must point the fields into a temporary copy. An empty object succeeds
// and changes nothing.
bool readFloatStruct(const Json& j, LoadContext& ctx, const char* what,
                     std::initializer_list<NamedFloat> fields) {
  if (!j.is_object()) {
    ctx.error(std::string("expected an object of ") + what + " values, got " + j.dump());
    return false;
  }
  // A bad key only clears ok and the loop goes on, so one load reports all the bad keys together.
  bool ok = true;
  for (const auto& [key, value] : j.items()) {
    const NamedFloat* field = nullptr;
    for (const NamedFloat& f : fields) {
      if (key == f.name) field = &f;
    }
    if (!field) {
      std::string known;
      for (const NamedFloat& f : fields) known += std::string(known.empty() ? "" : ", ") + f.name;
      ctx.error("unknown key '" + key + "' of " + what + " (known: " + known + ")");
      ok = false;
      continue;
    }
    if (!value.is_number()) {
      ctx.error("'" + key + "' of " + what + " must be a number, got " + value.dump());
      ok = false;
      continue;
    }
    *field->value = value.get<float>();
  }
  return ok;
}

Json writeFloatStruct(std::initializer_list<std::pair<const char*, float>> fields) {
  Json out = Json::object();
  for (const auto& [name, value] : fields) out[name] = value;
  return out;
}

}  // namespace bl::physics_detail

namespace bl {

using physics_detail::readFloatStruct;
using physics_detail::writeFloatStruct;

bool FieldTraits<PhysicsMaterial>::read(const Json& j, PhysicsMaterial& out, LoadContext& ctx) {
  // With friction 0.6 and bounciness 0.3 in out, {"friction": 0.2} results in 0.2 and 0.3.
  PhysicsMaterial m = out;
  if (!readFloatStruct(j, ctx, "a physics material",
                       {{"friction", &m.friction}, {"bounciness", &m.bounciness}})) {
    return false;
  }
  out = m;
  return true;
}

Json FieldTraits<PhysicsMaterial>::write(const PhysicsMaterial& v) {
  return writeFloatStruct({{"friction", v.friction}, {"bounciness", v.bounciness}});
}

bool FieldTraits<WheelFrictionCurve>::read(const Json& j, WheelFrictionCurve& out, LoadContext& ctx) {
  WheelFrictionCurve c = out;
  if (!readFloatStruct(j, ctx, "a friction curve",
                       {{"extremumSlip", &c.extremumSlip},
                        {"extremumValue", &c.extremumValue},
                        {"asymptoteSlip", &c.asymptoteSlip},
                        {"asymptoteValue", &c.asymptoteValue},
                        {"stiffness", &c.stiffness}})) {
    return false;
  }
  // Tests the merged curve, not just the keys given: an extremumSlip of 0.5 alone fails if the
  // kept asymptoteSlip is 0.4. The negated comparisons reject NaN as well.
  if (!(c.extremumSlip > 0) || !(c.asymptoteSlip > c.extremumSlip)) {
    ctx.error("a friction curve needs 0 < extremumSlip < asymptoteSlip, got " + j.dump());
    return false;
  }
  out = c;
  return true;
}

Json FieldTraits<WheelFrictionCurve>::write(const WheelFrictionCurve& v) {
  return writeFloatStruct({{"extremumSlip", v.extremumSlip},
                           {"extremumValue", v.extremumValue},
                           {"asymptoteSlip", v.asymptoteSlip},
                           {"asymptoteValue", v.asymptoteValue},
                           {"stiffness", v.stiffness}});
}

bool FieldTraits<SuspensionSpring>::read(const Json& j, SuspensionSpring& out, LoadContext& ctx) {
  SuspensionSpring s = out;
  if (!readFloatStruct(j, ctx, "a suspension spring",
                       {{"frequency", &s.frequency},
                        {"dampingRatio", &s.dampingRatio},
                        {"spring", &s.spring},
                        {"damper", &s.damper},
                        {"targetPosition", &s.targetPosition}})) {
    return false;
  }
  // Also applied after merging. Zero is allowed for all five values, and targetPosition may be
  // exactly 1.
  if (s.frequency < 0 || s.dampingRatio < 0 || s.spring < 0 || s.damper < 0 || s.targetPosition < 0 ||
      s.targetPosition > 1) {
    ctx.error(
        "a suspension spring needs frequency, dampingRatio, spring, damper >= 0 and targetPosition in 0..1, "
        "got " +
        j.dump());
    return false;
  }
  out = s;
  return true;
}

Json FieldTraits<SuspensionSpring>::write(const SuspensionSpring& v) {
  return writeFloatStruct({{"frequency", v.frequency},
                           {"dampingRatio", v.dampingRatio},
                           {"spring", v.spring},
                           {"damper", v.damper},
                           {"targetPosition", v.targetPosition}});
}

}  // namespace bl
