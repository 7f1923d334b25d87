/*
 * Converts clips and controllers between JSON and the structures in memory. Reading goes down from
 * clipFromJson() or controllerFromJson() through one function per kind of item, sharing a Reader
 * that appends each error with the JSON Pointer of its place. Most mistakes don't stop the
 * reading, so one load can report many; success is judged by whether the error count grew. Only a
 * tree that was read without errors goes on to checkClip() or link(), because the indices they
 * report must match positions in the JSON. Writing leaves out most values that equal the reader's
 * defaults.
 */
#include "platform/anim/anim_data.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "platform/anim/walk_cycle.h"

namespace bl {

using Json = nlohmann::json;

namespace {

constexpr std::string_view kClipPrefix = "animclip:";

// Escapes a key for use in a JSON Pointer, where '/' separates the parts: "a/b~c" becomes
// "a~1b~0c". Going through it once, character by character, keeps the '~' of a fresh "~1" from
// being escaped again.
std::string escape(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// Keeps messages short: a dump of up to 60 bytes stays whole, a longer one becomes its first 57
// and "...".
std::string shortDump(const Json& j) {
  std::string text = j.dump();
  return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

// Reads typed values out of a JSON tree, writing an error at the place of each mismatch.
class Reader {
 public:
  Reader(std::string file, std::vector<LoadError>& errors) : file_(std::move(file)), errors_(errors) {}

  void error(const std::string& pointer, const std::string& message) {
    errors_.push_back({file_, pointer, message});
  }
  // The error list belongs to the caller and may already hold entries, so readers compare this
  // count with an earlier one instead of testing for empty.
  size_t errorCount() const { return errors_.size(); }

  // False only when `j` is no object at all. Unknown keys are reported but still give true, so
  // that the known ones are read and checked in the same pass; a true result therefore does not
  // mean there was no error.
  bool object(const Json& j, const std::string& at, std::initializer_list<std::string_view> keys) {
    if (!j.is_object()) {
      error(at, "expected an object, got " + shortDump(j));
      return false;
    }
    for (const auto& [key, value] : j.items()) {
      bool known = false;
      for (std::string_view k : keys) known = known || k == key;
      if (!known) error(at + "/" + escape(key), "unknown key '" + key + "'");
    }
    return true;
  }
  // nullptr means absent or not a list, and only the second is reported; a caller that needs the
  // list must report its absence itself. The pointer leads into `parent` and lives no longer than
  // it does.
  const Json* array(const Json& parent, const std::string& at, const char* key) {
    auto it = parent.find(key);
    if (it == parent.end()) return nullptr;
    if (!it->is_array()) {
      error(at + "/" + key, "expected a list, got " + shortDump(*it));
      return nullptr;
    }
    return &*it;
  }
  // Leaves `out` alone when the key is absent or wrong, so the defaults of the structures hold for
  // what the JSON doesn't give. integer() and boolean() work the same way.
  void number(const Json& parent, const std::string& at, const char* key, float& out) {
    auto it = parent.find(key);
    if (it == parent.end()) return;
    float value = it->is_number() ? it->get<float>() : 0;
    // Tested after narrowing to float: 1e300 is finite as a double but not as a float, and is
    // refused.
    if (!it->is_number() || !std::isfinite(value)) {
      error(at + "/" + key, "expected a finite number, got " + shortDump(*it));
      return;
    }
    out = value;
  }
  void integer(const Json& parent, const std::string& at, const char* key, int& out) {
    auto it = parent.find(key);
    if (it == parent.end()) return;
    // Goes by how the number is written: 8 is accepted, 8.0 is not.
    if (!it->is_number_integer()) {
      error(at + "/" + key, "expected a whole number, got " + shortDump(*it));
      return;
    }
    out = it->get<int>();
  }
  void boolean(const Json& parent, const std::string& at, const char* key, bool& out) {
    auto it = parent.find(key);
    if (it == parent.end()) return;
    if (!it->is_boolean()) {
      error(at + "/" + key, "expected true or false, got " + shortDump(*it));
      return;
    }
    out = it->get<bool>();
  }
  // Present and a string; `required` names a missing one as an error.
  bool string(const Json& parent, const std::string& at, const char* key, std::string& out, bool required) {
    auto it = parent.find(key);
    if (it == parent.end()) {
      if (required) error(at, std::string("missing '") + key + "'");
      return false;
    }
    if (!it->is_string()) {
      error(at + "/" + key, "expected a string, got " + shortDump(*it));
      return false;
    }
    out = it->get<std::string>();
    return true;
  }

 private:
  std::string file_;
  std::vector<LoadError>& errors_;
};

// ---------------------------------------------------------------- clips

bool readKeyValue(Reader& r, const Json& v, const std::string& at, AnimProperty property, Vec3& out) {
  // The property decides the shape of the value: a bare number for alpha, two numbers for a
  // texture offset, three for the rest. Components not given keep what `out` held, which is 0 for
  // a new AnimKey.
  int count = property == AnimProperty::ColorAlpha ? 1 : property == AnimProperty::TextureOffset ? 2 : 3;
  auto finiteNumber = [](const Json& n, float& f) {
    if (!n.is_number()) return false;
    f = n.get<float>();
    return std::isfinite(f);
  };
  bool ok = false;
  if (count == 1) {
    ok = finiteNumber(v, out.x);
  } else {
    ok = v.is_array() && static_cast<int>(v.size()) == count;
    // Stops at the first bad element, so `out` may be partly written on failure. The error
    // recorded below makes readClip() drop the whole clip.
    for (int i = 0; ok && i < count; ++i) ok = finiteNumber(v[i], out[i]);
  }
  if (!ok) {
    std::string wanted = count == 1 ? "a number" : "a list of " + std::to_string(count) + " numbers";
    r.error(at, "expected " + wanted + " for " + std::string(animPropertyName(property)) + ", got " +
                    shortDump(v));
  }
  return ok;
}

void readCurve(Reader& r, const Json& j, const std::string& at, AnimCurve& curve) {
  if (!r.object(j, at, {"path", "property", "interpolation", "relative", "axes", "keys"})) return;
  r.string(j, at, "path", curve.path, false);
  std::string name;
  // The property has to be read before the keys, because readKeyValue() takes the expected number
  // of components from it.
  if (r.string(j, at, "property", name, true)) {
    if (auto p = animPropertyFromName(name))
      curve.property = *p;
    else
      r.error(at + "/property",
              "unknown property '" + name + "' (position, rotation, scale, alpha, textureOffset)");
  }
  if (r.string(j, at, "interpolation", name, false)) {
    if (auto i = interpolationFromName(name))
      curve.interpolation = *i;
    else
      r.error(at + "/interpolation", "unknown interpolation '" + name + "' (linear, step, smooth)");
  }
  r.boolean(j, at, "relative", curve.relative);
  if (r.string(j, at, "axes", name, false)) {
    if (auto a = animAxesFromName(name))
      curve.axes = *a;
    else
      r.error(at + "/axes", "expected axes such as \"xyz\" or \"y\", got \"" + name + "\"");
  }
  const Json* keys = r.array(j, at, "keys");
  if (!keys) {
    // array() has already reported a 'keys' of the wrong type, so only a missing one is added
    // here.
    if (!j.contains("keys")) r.error(at, "missing 'keys'");
    return;
  }
  for (size_t k = 0; k < keys->size(); ++k) {
    std::string kat = at + "/keys/" + std::to_string(k);
    const Json& key = (*keys)[k];
    AnimKey out;
    // Skipping a key shifts the later ones in curve.keys, so they no longer match the JSON. This
    // does no harm, since the error keeps the clip from reaching checkClip().
    if (!r.object(key, kat, {"t", "v"})) continue;
    if (!key.contains("t") || !key.contains("v")) {
      r.error(kat, "a key needs a time 't' and a value 'v'");
      continue;
    }
    r.number(key, kat, "t", out.time);
    readKeyValue(r, key["v"], kat + "/v", curve.property, out.value);
    curve.keys.push_back(out);
  }
}

std::shared_ptr<AnimClip> readGenerated(Reader& r, const Json& j, const std::string& at) {
  std::string generator;
  r.string(j, at, "generator", generator, true);
  if (generator != "walkCycle") {
    r.error(at + "/generator", "unknown clip generator '" + generator + "' (walkCycle)");
    return nullptr;
  }
  // The settings start from their own defaults, and "params" replaces only what it names; without
  // it the defaults make the clip.
  WalkCycleSettings s;
  if (j.contains("params")) {
    const Json& p = j["params"];
    std::string pat = at + "/params";
    if (!r.object(p, pat,
                  {"period", "legSwing", "armSwing", "keysPerCycle", "leftLeg", "rightLeg", "leftArm",
                   "rightArm"})) {
      return nullptr;
    }
    r.number(p, pat, "period", s.period);
    r.number(p, pat, "legSwing", s.legSwing);
    r.number(p, pat, "armSwing", s.armSwing);
    r.integer(p, pat, "keysPerCycle", s.keysPerCycle);
    r.string(p, pat, "leftLeg", s.leftLeg, false);
    r.string(p, pat, "rightLeg", s.rightLeg, false);
    r.string(p, pat, "leftArm", s.leftArm, false);
    r.string(p, pat, "rightArm", s.rightArm, false);
  }
  std::string error;
  // Also runs when a parameter above had the wrong type, with the default in its place. readClip()
  // then drops the result because of the error already counted.
  auto clip = makeWalkCycle(s, &error);
  if (!clip) r.error(at + "/params", error);
  return clip;
}

// Gives a clip only if nothing was added to the errors since entry. `at` is the pointer to the
// clip itself: empty for a clip file, something like "/states/1/clip" for one written inside a
// controller.
std::shared_ptr<AnimClip> readClip(Reader& r, const Json& j, const std::string& at) {
  size_t before = r.errorCount();
  // The key "generator" selects the form. In that form "length", "loop" and "curves" are unknown
  // keys and make the clip fail.
  if (j.is_object() && j.contains("generator")) {
    if (!r.object(j, at, {"generator", "params"})) return nullptr;
    auto clip = readGenerated(r, j, at);
    return r.errorCount() == before ? clip : nullptr;
  }
  if (!r.object(j, at, {"length", "loop", "curves"})) return nullptr;
  auto clip = std::make_shared<AnimClip>();
  r.number(j, at, "length", clip->length);
  r.boolean(j, at, "loop", clip->loop);
  if (const Json* curves = r.array(j, at, "curves")) {
    // Sized once, so that curve c in the clip is element c of the JSON list, also when readCurve()
    // gives up early.
    clip->curves.resize(curves->size());
    for (size_t c = 0; c < curves->size(); ++c) {
      readCurve(r, (*curves)[c], at + "/curves/" + std::to_string(c), clip->curves[c]);
    }
  }
  if (r.errorCount() != before) return nullptr;
  // Turns the indices of a problem into a pointer: curve 2, key 5, field "t" adds
  // "/curves/2/keys/5/t" to `at`.
  for (const ClipProblem& p : checkClip(*clip)) {
    std::string where = at;
    if (p.curve >= 0) where += "/curves/" + std::to_string(p.curve);
    if (p.key >= 0) where += "/keys/" + std::to_string(p.key);
    if (!p.field.empty()) where += "/" + p.field;
    r.error(where, p.message);
  }
  return r.errorCount() == before ? clip : nullptr;
}

// ---------------------------------------------------------------- controllers

void readState(Reader& r, const Json& j, const std::string& at, const ClipLookup& clips, AnimState& state) {
  if (!r.object(j, at, {"name", "clip", "speed"})) return;
  r.string(j, at, "name", state.name, true);
  r.number(j, at, "speed", state.speed);
  auto it = j.find("clip");
  // A clip that is absent or null is no error: the state simply has none. The other ways to end up
  // without a clip below each leave an error, so the controller is not returned.
  if (it == j.end() || it->is_null()) return;
  if (it->is_object()) {
    state.clip = readClip(r, *it, at + "/clip");
    return;
  }
  // Anything that isn't a string becomes an empty reference, which fails the prefix test and gets
  // the same message as a string without the prefix.
  std::string ref = it->is_string() ? it->get<std::string>() : "";
  if (!ref.starts_with(kClipPrefix)) {
    r.error(at + "/clip", "expected \"animclip:NAME\" or a clip object, got " + shortDump(*it));
    return;
  }
  std::string error;
  // "animclip:walk" is looked up as "walk". An empty `clips` function is allowed and finds
  // nothing, which makes every reference an error.
  state.clip = clips ? clips(ref.substr(kClipPrefix.size()), error) : nullptr;
  if (!state.clip) r.error(at + "/clip", error.empty() ? "clip '" + ref + "' not found" : error);
}

void readTransition(Reader& r, const Json& j, const std::string& at, AnimTransition& t) {
  if (!r.object(j, at, {"from", "to", "when", "exitTime", "duration", "canTransitionToSelf"})) return;
  r.string(j, at, "from", t.from, true);
  r.string(j, at, "to", t.to, true);
  if (j.contains("exitTime")) {
    // The default of -1 means no wait. Setting 0 first keeps a value of the wrong type, which
    // number() leaves unread, from also being reported as negative.
    t.exitTime = 0;
    r.number(j, at, "exitTime", t.exitTime);
    if (t.exitTime < 0) r.error(at + "/exitTime", "exit time must be 0 or more");
  }
  r.number(j, at, "duration", t.duration);
  r.boolean(j, at, "canTransitionToSelf", t.canTransitionToSelf);
  auto when = j.find("when");
  if (when == j.end()) return;
  if (!when->is_object()) {
    r.error(at + "/when",
            "expected an object of parameter values, e.g. {\"Walk\": true}, got " + shortDump(*when));
    return;
  }
  // Each entry becomes one condition, its index left at -1 for link() to fill. nlohmann's object
  // goes through its keys in sorted order, so {"Walk": true, "Run": false} gives Run before Walk;
  // as all conditions must hold, the order doesn't change the result.
  for (const auto& [name, value] : when->items()) {
    if (!value.is_boolean()) {
      r.error(at + "/when/" + escape(name), "expected true or false, got " + shortDump(value));
      continue;
    }
    t.when.push_back({name, value.get<bool>()});
  }
}

void readLayer(Reader& r, const Json& j, const std::string& at, const ClipLookup& clips, AnimLayer& layer,
               bool topLevel) {
  // At the top level `j` is the whole controller, whose keys controllerFromJson() has already
  // checked; checking them here would report "parameters" as unknown.
  if (!topLevel && !r.object(j, at, {"name", "defaultState", "states", "transitions"})) return;
  if (!topLevel) r.string(j, at, "name", layer.name, false);
  r.string(j, at, "defaultState", layer.defaultState, false);
  if (const Json* states = r.array(j, at, "states")) {
    layer.states.resize(states->size());
    for (size_t s = 0; s < states->size(); ++s) {
      readState(r, (*states)[s], at + "/states/" + std::to_string(s), clips, layer.states[s]);
    }
  }
  if (const Json* transitions = r.array(j, at, "transitions")) {
    layer.transitions.resize(transitions->size());
    for (size_t t = 0; t < transitions->size(); ++t) {
      readTransition(r, (*transitions)[t], at + "/transitions/" + std::to_string(t), layer.transitions[t]);
    }
  }
}

void readParameter(Reader& r, const Json& j, const std::string& at, AnimParameter& p) {
  if (!r.object(j, at, {"name", "type", "default"})) return;
  r.string(j, at, "name", p.name, true);
  // Stays "bool" when the key is absent, and also when it has the wrong type, so that mistake is
  // reported just once.
  std::string type = "bool";
  r.string(j, at, "type", type, false);
  if (type == "trigger")
    p.type = ParameterType::Trigger;
  else if (type != "bool")
    r.error(at + "/type", "unknown parameter type '" + type + "' (bool, trigger)");
  r.boolean(j, at, "default", p.defaultValue);
  // The key alone is the error, even with the value false.
  if (p.type == ParameterType::Trigger && j.contains("default")) {
    r.error(at + "/default", "a trigger has no default: it starts unset");
  }
}

// Turns a problem found by link() into the place in the JSON it came from. In a file with its one
// layer at the top, `layered` is false and the layer index, always 0 there, is left out:
// "/transitions/1/to" instead of "/layers/0/transitions/1/to".
std::string pointerOf(const ControllerProblem& p, const AnimatorController& c, bool layered) {
  std::string at;
  if (p.parameter >= 0) at += "/parameters/" + std::to_string(p.parameter);
  if (p.layer >= 0 && layered) at += "/layers/" + std::to_string(p.layer);
  if (p.state >= 0) at += "/states/" + std::to_string(p.state);
  if (p.transition >= 0) at += "/transitions/" + std::to_string(p.transition);
  if (p.condition >= 0) {
    // link() sets layer and transition whenever it sets a condition, so these indices are valid.
    // The JSON keys conditions by parameter name, not by number, which gives
    // "/transitions/1/when/Walk".
    const AnimTransition& t = c.layers[p.layer].transitions[p.transition];
    return at + "/when/" + escape(t.when[p.condition].parameter);
  }
  // A "when" problem without a condition index is about a transition that has no conditions, so
  // the key may not exist in the JSON; the pointer stops at the transition.
  if (!p.field.empty() && !(p.field == "when" && p.transition >= 0)) at += "/" + p.field;
  return at;
}

}  // namespace

std::shared_ptr<AnimClip> clipFromJson(const Json& json, const std::string& file,
                                       std::vector<LoadError>& errors) {
  Reader r(file, errors);
  return readClip(r, json, "");
}

std::shared_ptr<AnimatorController> controllerFromJson(const Json& json, const std::string& file,
                                                       const ClipLookup& clips,
                                                       std::vector<LoadError>& errors) {
  Reader r(file, errors);
  size_t before = r.errorCount();
  if (!r.object(json, "", {"parameters", "layers", "defaultState", "states", "transitions"})) return nullptr;
  const bool layered = json.contains("layers");
  // Mixing the two forms ends the reading at once, since it would be unclear which states are
  // meant.
  if (layered && (json.contains("states") || json.contains("transitions") || json.contains("defaultState"))) {
    r.error("", "give either 'layers' or one layer's 'states' and 'transitions', not both");
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  if (const Json* parameters = r.array(json, "", "parameters")) {
    c->parameters.resize(parameters->size());
    for (size_t p = 0; p < parameters->size(); ++p) {
      readParameter(r, (*parameters)[p], "/parameters/" + std::to_string(p), c->parameters[p]);
    }
  }
  if (layered) {
    if (const Json* layers = r.array(json, "", "layers")) {
      c->layers.resize(layers->size());
      for (size_t l = 0; l < layers->size(); ++l) {
        readLayer(r, (*layers)[l], "/layers/" + std::to_string(l), clips, c->layers[l], false);
      }
    }
  } else if (json.contains("states")) {
    c->layers.resize(1);
    readLayer(r, json, "", clips, c->layers[0], true);
  }
  // link() must see only a complete tree: an item that was read in part would bring follow-up
  // problems that hide the real one.
  if (r.errorCount() != before) return nullptr;
  // With neither "layers" nor "states" there is no layer, and link() reports that here, at the
  // root. When no problem comes back, the controller returned is already linked.
  for (const ControllerProblem& p : link(*c)) r.error(pointerOf(p, *c, layered), p.message);
  return r.errorCount() == before ? c : nullptr;
}

// ---------------------------------------------------------------- writing

Json clipToJson(const AnimClip& clip) {
  Json out = Json::object();
  if (clip.length > 0) out["length"] = clip.length;
  if (clip.loop) out["loop"] = true;
  Json curves = Json::array();
  for (const AnimCurve& c : clip.curves) {
    Json curve = Json::object();
    if (!c.path.empty()) curve["path"] = c.path;
    curve["property"] = std::string(animPropertyName(c.property));
    if (c.interpolation != Interpolation::Linear)
      curve["interpolation"] = std::string(interpolationName(c.interpolation));
    if (c.relative) curve["relative"] = true;
    if (c.axes != kAllAxes) curve["axes"] = animAxesName(c.axes);
    Json keys = Json::array();
    for (const AnimKey& k : c.keys) {
      // The shape must mirror readKeyValue(), which refuses any other number of components. For
      // alpha, a value of (0.5, 0, 0) is written as 0.5.
      Json v;
      if (c.property == AnimProperty::ColorAlpha)
        v = k.value.x;
      else if (c.property == AnimProperty::TextureOffset)
        v = Json::array({k.value.x, k.value.y});
      else
        v = Json::array({k.value.x, k.value.y, k.value.z});
      keys.push_back({{"t", k.time}, {"v", v}});
    }
    curve["keys"] = std::move(keys);
    curves.push_back(std::move(curve));
  }
  out["curves"] = std::move(curves);
  return out;
}

// Always writes the "layers" form, also for a controller read from a file with its one layer at
// the top. Indices filled by link() are not written; reading the result back links it anew.
Json controllerToJson(const AnimatorController& c) {
  Json parameters = Json::array();
  for (const AnimParameter& p : c.parameters) {
    Json param = {{"name", p.name}, {"type", p.type == ParameterType::Bool ? "bool" : "trigger"}};
    // A default is never written for a trigger, since readParameter() refuses the key there.
    if (p.type == ParameterType::Bool && p.defaultValue) param["default"] = true;
    parameters.push_back(std::move(param));
  }
  Json layers = Json::array();
  for (const AnimLayer& l : c.layers) {
    Json layer = Json::object();
    if (!l.name.empty()) layer["name"] = l.name;
    if (!l.defaultState.empty()) layer["defaultState"] = l.defaultState;
    Json states = Json::array();
    for (const AnimState& s : l.states) {
      Json state = {{"name", s.name}};
      // A reference keeps only the name, so reading it back needs a ClipLookup that knows the
      // clip. A clip without an asset name has nothing to be found by and is written in full.
      if (s.clip)
        state["clip"] = s.clip->assetName.empty() ? clipToJson(*s.clip)
                                                  : Json(std::string(kClipPrefix) + s.clip->assetName);
      if (s.speed != 1) state["speed"] = s.speed;
      states.push_back(std::move(state));
    }
    layer["states"] = std::move(states);
    Json transitions = Json::array();
    for (const AnimTransition& t : l.transitions) {
      Json tr = {{"from", t.from}, {"to", t.to}};
      if (!t.when.empty()) {
        Json when = Json::object();
        for (const AnimCondition& cond : t.when) when[cond.parameter] = cond.value;
        tr["when"] = std::move(when);
      }
      // A negative exit time means no wait and is expressed by leaving the key out, as the reader
      // refuses negative values. 0 is written, because it differs from no exit time.
      if (t.exitTime >= 0) tr["exitTime"] = t.exitTime;
      if (t.duration > 0) tr["duration"] = t.duration;
      if (t.canTransitionToSelf) tr["canTransitionToSelf"] = true;
      transitions.push_back(std::move(tr));
    }
    layer["transitions"] = std::move(transitions);
    layers.push_back(std::move(layer));
  }
  return {{"parameters", std::move(parameters)}, {"layers", std::move(layers)}};
}

}  // namespace bl
