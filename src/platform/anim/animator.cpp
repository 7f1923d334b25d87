/*
 * Runs the layers of a controller on an object. Setting a parameter or playing a state goes
 * through prepare(), which builds the working state when the controller has changed, while
 * update() does the work that depends on time. enter() is the way into a state for play(),
 * transitions and the first step alike. It counts the users of each binding with acquire() and
 * release(), so a property shared by several layers goes back to its rest pose when the last of
 * them lets go.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/anim/animator_system.h"
#include "platform/core/engine.h"

namespace bl {

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller_)
      .field("speed", &Animator::speed)
      .readout("bools", [](const Animator& a) { return a.boolParameters(); })
      .message("Play", &Animator::Play)
      .message("SetTrigger", &Animator::SetTrigger);
}

void Animator::onEnable() {
  if (AnimatorSystem* system = engine().system<AnimatorSystem>()) {
    system->add(*this);
  } else {
    reportOnce(LogLevel::Error, "system", who() + ": the animation module is not registered, nothing plays");
  }
}

void Animator::onDisable() {
  if (AnimatorSystem* system = engine().system<AnimatorSystem>()) system->remove(*this);
}

// Swaps the pointer and nothing else. The working state still belongs to the old controller until
// prepare() sees that builtFor_ differs and rebuilds it.
void Animator::setController(std::shared_ptr<AnimatorController> controller) {
  controller_ = std::move(controller);
}

std::string Animator::who() const {
  std::string name = controller_ ? " (controller '" + controller_->assetName + "')" : "";
  return "animator on '" + object().path() + "'" + name;
}

void Animator::reportOnce(LogLevel level, const std::string& key, const std::string& text) const {
  // insert() tells whether the key is new, so the key and not the text decides what counts as the
  // same problem. build() leaves the set alone, so it outlives a change of controller.
  if (reported_.insert(key).second) engine().log().write(level, text);
}

// ---------------------------------------------------------------- working state

bool Animator::prepare() const {
  // Silent here: having no controller is normal for update() and the getters. parameter() and
  // play() log it themselves.
  if (!controller_) return false;
  if (!controller_->linked) {
    reportOnce(LogLevel::Error, "unlinked",
               who() + ": the controller has problems (or was never linked) and is not played");
    return false;
  }
  // Building waits for the first use after a change. Getters such as getBool() can be that first
  // use, which is why build() is const and the state it fills is mutable.
  if (builtFor_ != controller_.get()) build();
  return true;
}

// Gives every curve an index into bindings_, with one binding for each pair of path and property.
// States and layers that animate the same property thus share one rest pose and one user count.
void Animator::build() const {
  // A new controller starts from the pose as it is: nothing is given back.
  const AnimatorController& c = *controller_;
  builtFor_ = &c;
  values_.assign(c.parameters.size(), false);
  for (size_t i = 0; i < c.parameters.size(); ++i) {
    // Triggers start unset, whatever default value they carry.
    values_[i] = c.parameters[i].type == ParameterType::Bool && c.parameters[i].defaultValue;
  }
  layers_.assign(c.layers.size(), LayerRun{});
  bindings_.clear();
  releases_.clear();
  curveBindings_.assign(c.layers.size(), {});
  for (size_t l = 0; l < c.layers.size(); ++l) {
    for (const AnimState& state : c.layers[l].states) {
      std::vector<int> curves;
      if (state.clip) {
        for (const AnimCurve& curve : state.clip->curves) {
          auto same = [&](const AnimBinding& b) {
            return b.path() == curve.path && b.property() == curve.property;
          };
          auto it = std::find_if(bindings_.begin(), bindings_.end(), same);
          if (it == bindings_.end()) {
            bindings_.emplace_back(curve.path, curve.property);
            // emplace_back may move the vector and invalidate `it`, so it is taken again. For the
            // same reason curves are stored as indices and not as pointers.
            it = bindings_.end() - 1;
          }
          curves.push_back(static_cast<int>(it - bindings_.begin()));
        }
      }
      // A state without a clip adds an empty list, because curveBindings_[l] is indexed by the
      // state's number in the layer.
      curveBindings_[l].push_back(std::move(curves));
    }
  }
}

// ---------------------------------------------------------------- parameters

int Animator::parameter(std::string_view name, ParameterType type, const char* use) const {
  // The use is part of the key: asking for "run" as a bool and as a trigger are two mistakes, and
  // each gets its own log line.
  std::string key = std::string(use) + ":" + std::string(name);
  if (!controller_) {
    reportOnce(LogLevel::Error, key, who() + " has no controller (parameter '" + std::string(name) + "')");
    return -1;
  }
  if (!prepare()) return -1;
  int index = controller_->parameterIndex(name);
  if (index < 0) {
    reportOnce(LogLevel::Error, key, who() + ": no parameter '" + std::string(name) + "'");
    return -1;
  }
  if (controller_->parameters[index].type != type) {
    const char* kind = type == ParameterType::Bool ? "a trigger, not a bool" : "a bool, not a trigger";
    reportOnce(LogLevel::Error, key, who() + ": parameter '" + std::string(name) + "' is " + kind);
    return -1;
  }
  return index;
}

void Animator::setBool(std::string_view name, bool value) {
  int i = parameter(name, ParameterType::Bool, "bool");
  if (i >= 0) values_[i] = value;
}

bool Animator::getBool(std::string_view name) const {
  int i = parameter(name, ParameterType::Bool, "bool");
  return i >= 0 && values_[i];
}

Json Animator::boolParameters() const {
  Json out = Json::object();
  if (!prepare()) return out;
  for (size_t i = 0; i < controller_->parameters.size(); ++i) {
    const AnimParameter& p = controller_->parameters[i];
    if (p.type == ParameterType::Bool) out[p.name] = static_cast<bool>(values_[i]);
  }
  return out;
}

void Animator::setTrigger(std::string_view name) {
  int i = parameter(name, ParameterType::Trigger, "trigger");
  if (i >= 0) values_[i] = true;
}

void Animator::resetTrigger(std::string_view name) {
  int i = parameter(name, ParameterType::Trigger, "trigger");
  if (i >= 0) values_[i] = false;
}

bool Animator::hasParameter(std::string_view name) const {
  return controller_ && controller_->parameterIndex(name) >= 0;
}

// ---------------------------------------------------------------- states

bool Animator::play(std::string_view state, float normalizedTime) {
  if (!prepare()) {
    reportOnce(LogLevel::Error, "play:" + std::string(state),
               who() + " cannot play state '" + std::string(state) + "': no usable controller");
    return false;
  }
  int layer = -1, index = -1;
  if (!controller_->findState(state, layer, index)) {
    reportOnce(LogLevel::Error, "play:" + std::string(state),
               who() + ": no state '" + std::string(state) + "'");
    return false;
  }
  // A negative time means none was given. Before the first step the layer's state is -1, so
  // playing even the default state goes on to enter(), and update() then finds the layer already
  // started.
  if (layers_[layer].state == index && normalizedTime < 0) return true;
  enter(layer, index, 0, std::max(0.0f, normalizedTime));
  return true;
}

bool Animator::isInState(std::string_view state) const {
  if (!prepare()) return false;
  for (size_t l = 0; l < layers_.size(); ++l) {
    if (currentState(static_cast<int>(l)) == state) return true;
  }
  return false;
}

std::string Animator::currentState(int layer) const {
  if (!prepare() || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  const AnimLayer& l = controller_->layers[layer];
  // Before the first step the default state is reported as current, although nothing has been
  // entered and normalizedTime() gives 0.
  int s = layers_[layer].state >= 0 ? layers_[layer].state : l.defaultIndex;
  return l.states[s].name;
}

float Animator::stateLength(int layer, int state) const {
  const AnimState& s = controller_->layers[layer].states[state];
  return s.clip ? s.clip->duration() : 0;
}

float Animator::normalizedTime(int layer) const {
  if (!prepare() || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
  const LayerRun& run = layers_[layer];
  if (run.state < 0) return 0;
  float length = stateLength(layer, run.state);
  // Exit times are compared on this scale: 3 s into a clip of 1.5 s gives 2. A length of 0 gives
  // 1, which also avoids the division.
  return length > 0 ? run.time / length : 1;
}

bool Animator::isInTransition(int layer) const {
  if (!prepare() || layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
  // writeLayer() sets fadeSeconds back to 0 in the step where the blend reaches full weight.
  return layers_[layer].fadeSeconds > 0;
}

// Moves a layer to a state in a fixed order: take the new bindings, let go of the old ones, record
// the poses to blend from, then reset the clock. Entering the current state again raises and
// lowers each count, so nothing is released.
void Animator::enter(int layer, int state, float blendSeconds, float normalizedTime) {
  LayerRun& run = layers_[layer];
  const std::vector<int> none;
  const std::vector<int>& before = run.state >= 0 ? curveBindings_[layer][run.state] : none;
  const std::vector<int>& after = curveBindings_[layer][state];
  // Take the new state's properties first, so that those both states animate are never given back.
  for (int b : after) acquire(b);
  for (int b : before) {
    if (--bindings_[b].users == 0) release(b, blendSeconds);
  }
  run.fadeFrom.clear();
  if (blendSeconds > 0) {
    for (int b : after) {
      // The blend starts from the pose as it is now and not from the old state's clip, so a
      // transition that interrupts another goes on without a jump. acquire() must have run first,
      // since it finds the target whose pose is read.
      if (auto now = bindings_[b].current()) run.fadeFrom.emplace_back(b, *now);
    }
  }
  run.state = state;
  // The time is a fraction of the clip: 0.5 in a 2 s clip starts at 1 s. Without a clip it is 0.
  run.time = normalizedTime * stateLength(layer, state);
  run.fadeSeconds = blendSeconds;
  run.fadeElapsed = 0;
}

void Animator::acquire(int index) {
  AnimBinding& b = bindings_[index];
  auto releasing =
      std::find_if(releases_.begin(), releases_.end(), [&](const Release& r) { return r.binding == index; });
  if (releasing != releases_.end()) {
    // Taken back while on its way home: the pose it had before stays the one to build on.
    releases_.erase(releasing);
  } else if (b.users == 0) {
    if (!b.resolved) resolve(b);
    // Taken for the first user alone. A second layer joining later would record a pose that the
    // first has already changed.
    b.captureRest();
  }
  ++b.users;
}

void Animator::release(int index, float seconds) {
  AnimBinding& b = bindings_[index];
  // Without a rest pose or a way to write there is nothing to give back.
  if (!b.rest() || !b.writable()) return;
  if (seconds > 0) {
    if (auto now = b.current()) {
      // stepReleases() carries the property home from here. With no time to blend, or no pose to
      // start from, the rest pose is written at once below.
      releases_.push_back({index, *now, seconds});
      return;
    }
  }
  b.write(*b.rest(), b.lastAxes());
}

void Animator::resolve(AnimBinding& b) {
  // Set before the search, so a binding whose target is missing is not looked up again each time a
  // state takes it.
  b.resolved = true;
  Object* target = b.path().empty() ? &object() : nullptr;
  if (!target) {
    if (Transform* t = transform().find(b.path())) target = &t->object();
  }
  std::string what = std::string(animPropertyName(b.property())) + " of " +
                     (b.path().empty() ? std::string("the object itself") : "'" + b.path() + "'");
  if (!target) {
    // The key holds the path without the property, so a missing child animated in position and
    // rotation is logged once.
    reportOnce(LogLevel::Error, "target:" + b.path(), who() + " animates " + what + ", which is not there");
    return;
  }
  b.setTarget(target);
  AnimatorSystem* system = engine().system<AnimatorSystem>();
  if (b.property() == AnimProperty::ColorAlpha) {
    auto bound = alphaHooks_.find(b.path());
    ColorAlphaSetter set = bound != alphaHooks_.end() ? bound->second : ColorAlphaSetter{};
    // An empty setter passed to bindColorAlpha() counts as none, and the system's resolvers are
    // asked instead.
    if (!set && system) set = system->findColorAlpha(*target);
    b.setHook(std::move(set));
  } else if (b.property() == AnimProperty::TextureOffset) {
    auto bound = offsetHooks_.find(b.path());
    TextureOffsetSetter set = bound != offsetHooks_.end() ? bound->second : TextureOffsetSetter{};
    if (!set && system) set = system->findTextureOffset(*target);
    b.setHook(std::move(set));
  }
  if (!b.writable()) {
    reportOnce(LogLevel::Warning, "hook:" + std::string(animPropertyName(b.property())) + ":" + b.path(),
               who() + " animates " + what + ", but nothing there takes it");
  }
}

void Animator::bindColorAlpha(std::string path, ColorAlphaSetter set) {
  for (AnimBinding& b : bindings_) {
    // Bindings already resolved get the setter now; the others find it in alphaHooks_ when
    // resolve() reaches them. The map is filled last because that moves `path` and `set` away.
    if (b.path() == path && b.property() == AnimProperty::ColorAlpha && b.resolved) b.setHook(set);
  }
  alphaHooks_[std::move(path)] = std::move(set);
}

void Animator::bindTextureOffset(std::string path, TextureOffsetSetter set) {
  for (AnimBinding& b : bindings_) {
    if (b.path() == path && b.property() == AnimProperty::TextureOffset && b.resolved) b.setHook(set);
  }
  offsetHooks_[std::move(path)] = std::move(set);
}

// ---------------------------------------------------------------- stepping

void Animator::takeTransition(int layer) {
  const AnimLayer& l = controller_->layers[layer];
  const int current = layers_[layer].state;
  const float normalized = normalizedTime(layer);
  // Transitions from any state, marked by fromState -1, are all tried before those of the current
  // state.
  for (bool anyState : {true, false}) {
    for (const AnimTransition& t : l.transitions) {
      if (anyState ? t.fromState != -1 : t.fromState != current) continue;
      // Without this, an any-state transition on a bool that stays true would restart its own
      // state every frame.
      if (anyState && t.toState == current && !t.canTransitionToSelf) continue;
      // A negative exit time means there is none. An exit time of 0.9 in a 2 s clip opens at 1.8 s
      // and stays open, as the normalized time keeps growing.
      if (t.exitTime >= 0 && normalized < t.exitTime) continue;
      // An empty condition list holds, so a transition may depend on its exit time alone.
      bool holds = std::all_of(t.when.begin(), t.when.end(),
                               [&](const AnimCondition& c) { return values_[c.index] == c.value; });
      if (!holds) continue;
      for (const AnimCondition& c : t.when) {
        // A trigger is used up by the transition that is taken; one still held back by an exit
        // time stays set and can fire later. Layers share the values and are asked in order, so a
        // trigger used by layer 0 is already down for layer 1.
        if (controller_->parameters[c.index].type == ParameterType::Trigger) values_[c.index] = false;
      }
      enter(layer, t.toState, t.duration, 0);
      return;
    }
  }
}

void Animator::writeLayer(int layer) {
  LayerRun& run = layers_[layer];
  const AnimState& state = controller_->layers[layer].states[run.state];
  float weight = 1;
  // Goes from 0 to 1 over the blend: 0.05 s into a 0.2 s blend gives 0.25.
  if (run.fadeSeconds > 0) weight = std::min(1.0f, run.fadeElapsed / run.fadeSeconds);
  if (state.clip) {
    const float t = state.clip->clipTime(run.time);
    const std::vector<int>& curves = curveBindings_[layer][run.state];
    for (size_t i = 0; i < curves.size(); ++i) {
      AnimBinding& b = bindings_[curves[i]];
      if (!b.writable()) continue;
      // curves[i] and clip->curves[i] belong together because build() added one index per curve,
      // in the same order.
      const AnimCurve& curve = state.clip->curves[i];
      PoseValue value = b.fromSample(curve, curve.sample(t));
      if (weight < 1) {
        for (const auto& [binding, from] : run.fadeFrom) {
          if (binding == curves[i]) value = blendPose(b.property(), from, value, weight, curve.axes);
        }
      }
      b.write(value, curve.axes);
    }
  }
  // Outside the clip branch, so that a blend into a state without a clip ends as well.
  if (weight >= 1) {
    run.fadeSeconds = 0;
    run.fadeFrom.clear();
  }
}

void Animator::stepReleases(float seconds) {
  for (Release& r : releases_) {
    AnimBinding& b = bindings_[r.binding];
    r.elapsed += seconds;
    // Not a division by 0: release() queues an entry only when its seconds are above 0. The clamp
    // makes the last write land exactly on the rest pose before the entry is erased, even if a
    // long frame overshoots.
    float weight = std::min(1.0f, r.elapsed / r.seconds);
    b.write(blendPose(b.property(), r.from, *b.rest(), weight, b.lastAxes()), b.lastAxes());
  }
  std::erase_if(releases_, [](const Release& r) { return r.elapsed >= r.seconds; });
}

void Animator::update(float deltaSeconds) {
  if (!prepare()) return;
  float rate = speed;
  // Written as !(rate >= 0) so that NaN is caught along with negative speeds.
  if (!(rate >= 0) || !std::isfinite(rate)) {
    std::ostringstream text;
    text << who() << ": speed " << speed << " is not 0 or more; the pose is held";
    reportOnce(LogLevel::Error, "speed", text.str());
    rate = 0;
  }
  // A delta that is negative, zero or not finite counts as no time, but transitions are still
  // taken and the pose is still written.
  const float seconds = std::isfinite(deltaSeconds) && deltaSeconds > 0 ? deltaSeconds * rate : 0;
  const int layerCount = static_cast<int>(layers_.size());
  for (int l = 0; l < layerCount; ++l) {
    // Must come before the loops below, which use run.state as an index.
    if (layers_[l].state < 0) enter(l, controller_->layers[l].defaultIndex, 0, 0);
  }
  for (int l = 0; l < layerCount; ++l) takeTransition(l);
  for (int l = 0; l < layerCount; ++l) {
    LayerRun& run = layers_[l];
    // The state's own speed scales its clip but not the blend. With animator speed 2, state speed
    // 0.5 and a 0.1 s frame, `seconds` is 0.2: the clip moves on 0.1 s and the blend 0.2 s.
    run.time += seconds * controller_->layers[l].states[run.state].speed;
    if (run.fadeSeconds > 0) run.fadeElapsed += seconds;
  }
  // Releases begun by this step's transitions advance by the same seconds as the blends into the
  // new states, so both finish together.
  stepReleases(seconds);
  // Layers write in order, so where two of them animate the same axes of a property the later one
  // wins.
  for (int l = 0; l < layerCount; ++l) writeLayer(l);
}

}  // namespace bl
