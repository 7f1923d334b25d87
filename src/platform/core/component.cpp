/*
 * Connects a component to its object and engine: changes of the enabled flag are reported to the
 * engine, while sequences and delayed calls go to its scheduler. Apart from setEnabled, what goes
 * through object_ expects it to be set.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"

namespace bl {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }

std::string Component::typeName() const { return typeInfo_ ? typeInfo_->name : std::string("Component"); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Off a live object only the flag changes, and the engine is not told.
  if (!object_ || !object_->activeInHierarchy() || destroying_) return;
  if (enabled) {
    object_->engine().componentBecameLive(*this);
  } else {
    object_->engine().componentStoppedLive(*this);
  }
}

SequenceId Component::startSequence(Sequence sequence) { return engine().scheduler().start(*this, std::move(sequence)); }
void Component::stopSequence(SequenceId id) { engine().scheduler().stop(id); }
void Component::stopAllSequences() { engine().scheduler().stopOwnedBy(*this); }

void Component::invoke(std::string_view method, float delaySeconds) {
  invokeRepeating(method, delaySeconds, 0);
}

void Component::invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
  // Checked when the call is made, not when it falls due, so a misspelt name is logged at once.
  // invoke comes through here too, with a repeat of 0.
  if (!typeInfo_ || !typeInfo_->message(method)) {
    engine().log().error("delayed call '" + std::string(method) + "' on '" + object_->path() + "' (" + typeName() +
                         "): no such method");
    return;
  }
  engine().scheduler().invoke(*this, std::string(method), delaySeconds, repeatSeconds);
}

void Component::cancelInvoke(std::string_view method) {
  // The overload without a name passes "" to mean every call, so an empty name must not get
  // through from here.
  if (method.empty()) return;
  engine().scheduler().cancelInvoke(*this, method);
}
void Component::cancelInvoke() { engine().scheduler().cancelInvoke(*this, ""); }
bool Component::isInvoking(std::string_view method) const { return engine().scheduler().isInvoking(*this, method); }

}  // namespace bl
