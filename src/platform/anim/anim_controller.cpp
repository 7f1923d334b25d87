/*
 * Turns the names inside a controller into indices and collects what would keep it from playing.
 * link() goes through the parameters first, then layer by layer through the states, the default
 * state and the transitions, which linkTransition() resolves with stateIndex() and
 * parameterIndex(). Problems are gathered in one list instead of stopping at the first, and
 * `linked` becomes true just when that list stays empty. The indices are positions in the vectors,
 * so link() has to come after the last edit.
 */
#include "platform/anim/anim_controller.h"

#include <cmath>
#include <set>

namespace bl {

int AnimatorController::parameterIndex(std::string_view name) const {
  for (int i = 0; i < static_cast<int>(parameters.size()); ++i) {
    if (parameters[i].name == name) return i;
  }
  return -1;
}

// Takes the first match in layer order; link() refuses a state name used twice, even in different
// layers, so a linked controller has no second one. On false, `layer` and `state` keep what the
// caller put there.
bool AnimatorController::findState(std::string_view name, int& layer, int& state) const {
  for (int l = 0; l < static_cast<int>(layers.size()); ++l) {
    for (int s = 0; s < static_cast<int>(layers[l].states.size()); ++s) {
      if (layers[l].states[s].name == name) {
        layer = l;
        state = s;
        return true;
      }
    }
  }
  return false;
}

namespace {

int stateIndex(const AnimLayer& layer, std::string_view name) {
  for (int s = 0; s < static_cast<int>(layer.states.size()); ++s) {
    if (layer.states[s].name == name) return s;
  }
  return -1;
}

void linkTransition(const AnimatorController& c, AnimLayer& layer, int l, int t,
                    std::vector<ControllerProblem>& out) {
  AnimTransition& tr = layer.transitions[t];
  auto problem = [&](std::string field, std::string message) {
    out.push_back({.layer = l, .transition = t, .field = std::move(field), .message = std::move(message)});
  };
  // An unknown name also ends as -1, the same as kAnyState; only the reported problem, which keeps
  // `linked` false, tells the two apart.
  tr.fromState = -1;
  if (tr.from != kAnyState) {
    tr.fromState = stateIndex(layer, tr.from);
    if (tr.fromState < 0) problem("from", "no state '" + tr.from + "' in this layer");
  }
  tr.toState = stateIndex(layer, tr.to);
  if (tr.toState < 0) problem("to", "no state '" + tr.to + "' in this layer");
  if (!std::isfinite(tr.duration) || tr.duration < 0)
    problem("duration", "duration must be 0 or more seconds");
  if (!std::isfinite(tr.exitTime)) problem("exitTime", "exit time must be a number");
  // Written as !(>= 0) so that NaN counts as no exit time too. Without conditions, an exitTime of
  // 0 is accepted and -1 is reported.
  if (tr.when.empty() && !(tr.exitTime >= 0)) {
    problem("when", "a transition needs a condition or an exit time, or it is taken at once, every step");
  }
  for (int k = 0; k < static_cast<int>(tr.when.size()); ++k) {
    AnimCondition& cond = tr.when[k];
    cond.index = c.parameterIndex(cond.parameter);
    ControllerProblem p{.layer = l, .transition = t, .condition = k, .field = "when"};
    // The index is tested first because -1 must not reach c.parameters[].
    if (cond.index < 0) {
      p.message = "no parameter '" + cond.parameter + "'";
      out.push_back(p);
    } else if (c.parameters[cond.index].type == ParameterType::Trigger && !cond.value) {
      p.message = "trigger '" + cond.parameter + "' can only be waited for as true";
      out.push_back(p);
    }
  }
}

}  // namespace

std::vector<ControllerProblem> link(AnimatorController& c) {
  std::vector<ControllerProblem> out;
  std::set<std::string, std::less<>> names;
  for (int p = 0; p < static_cast<int>(c.parameters.size()); ++p) {
    const std::string& name = c.parameters[p].name;
    if (name.empty())
      out.push_back({.parameter = p, .field = "name", .message = "a parameter needs a name"});
    else if (!names.insert(name).second)
      out.push_back({.parameter = p, .field = "name", .message = "a second parameter '" + name + "'"});
  }
  if (c.layers.empty()) out.push_back({.message = "a controller needs at least one layer of states"});
  // Parameters and states may share a name, so the set starts afresh here. It is not cleared for
  // each layer, which makes state names unique across the whole controller.
  names.clear();
  for (int l = 0; l < static_cast<int>(c.layers.size()); ++l) {
    AnimLayer& layer = c.layers[l];
    if (layer.states.empty())
      out.push_back({.layer = l, .field = "states", .message = "a layer needs a state"});
    for (int s = 0; s < static_cast<int>(layer.states.size()); ++s) {
      const AnimState& st = layer.states[s];
      auto problem = [&](std::string field, std::string message) {
        out.push_back({.layer = l, .state = s, .field = std::move(field), .message = std::move(message)});
      };
      if (st.name.empty())
        problem("name", "a state needs a name");
      else if (st.name == kAnyState)
        problem("name", "'any' stands for any state and cannot name one");
      else if (!names.insert(st.name).second)
        problem("name", "a second state '" + st.name + "'");
      if (!std::isfinite(st.speed) || st.speed < 0) problem("speed", "speed must be 0 or more");
      if (st.clip) {
        // Covers clips built in code as well as loaded ones. A faulty clip used by two states is
        // reported for both.
        for (const ClipProblem& cp : checkClip(*st.clip)) {
          problem("clip", "clip '" + st.clip->assetName + "': " + problemText(cp));
        }
      }
    }
    layer.defaultIndex = 0;
    if (!layer.defaultState.empty()) {
      layer.defaultIndex = stateIndex(layer, layer.defaultState);
      // The index goes back to 0 after the problem is noted, so it never stays at -1.
      if (layer.defaultIndex < 0) {
        out.push_back(
            {.layer = l, .field = "defaultState", .message = "no state '" + layer.defaultState + "'"});
        layer.defaultIndex = 0;
      }
    }
    for (int t = 0; t < static_cast<int>(layer.transitions.size()); ++t) linkTransition(c, layer, l, t, out);
  }
  c.linked = out.empty();
  return out;
}

// Joins the indices that are set, from the outside in. Layer 0, transition 2, condition 1 with
// field "when" gives "layer 0, transition 2, condition 1, when: " and then the message; with
// nothing set the message stands alone.
std::string problemText(const ControllerProblem& p) {
  std::string where;
  auto add = [&](const std::string& part) { where += (where.empty() ? "" : ", ") + part; };
  if (p.parameter >= 0) add("parameter " + std::to_string(p.parameter));
  if (p.layer >= 0) add("layer " + std::to_string(p.layer));
  if (p.state >= 0) add("state " + std::to_string(p.state));
  if (p.transition >= 0) add("transition " + std::to_string(p.transition));
  if (p.condition >= 0) add("condition " + std::to_string(p.condition));
  if (!p.field.empty()) add(p.field);
  return where.empty() ? p.message : where + ": " + p.message;
}

}  // namespace bl
