/*
 * Folds values into one running 64-bit hash, and lets named contributors registered on the engine
 * supply those values. Every add call continues from the state the last one left, so the same
 * values in another order give another result. The combined hash runs all contributors through one
 * hasher, while the parts use a new one for each.
 */
#include "platform/app/state_hash.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/engine.h"

namespace bl {

// Xor first, then multiply: swapping the two would give FNV-1 instead. The unsigned product wraps
// modulo 2^64, which the algorithm relies on.
void StateHasher::addBytes(const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash_ ^= bytes[i];
    hash_ *= 1099511628211ull;  // FNV-1a 64-bit prime
  }
}

void StateHasher::addFloat(float value) {
  if (std::isnan(value)) value = std::numeric_limits<float>::quiet_NaN();
  // Looks idle but is not: -0 compares equal to 0, so this replaces it with +0 before the bits are
  // taken.
  if (value == 0) value = 0;
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  addBytes(&bits, sizeof bits);
}

void StateHasher::addDouble(double value) {
  if (std::isnan(value)) value = std::numeric_limits<double>::quiet_NaN();
  if (value == 0) value = 0;
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  addBytes(&bits, sizeof bits);
}

void StateHasher::addInt(int64_t value) {
  // Takes all eight bytes in the machine's own byte order, so a small number has the same width as
  // a large one.
  addBytes(&value, sizeof value);
}

void StateHasher::addString(std::string_view text) {
  addInt(static_cast<int64_t>(text.size()));
  addBytes(text.data(), text.size());
}

void StateHasher::addVec3(Vec3 v) {
  addFloat(v.x);
  addFloat(v.y);
  addFloat(v.z);
}

void StateHasher::addQuat(Quat q) {
  addFloat(q.x);
  addFloat(q.y);
  addFloat(q.z);
  addFloat(q.w);
}

std::string hashText(uint64_t hash) {
  // Sixteen digits and the terminating zero.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

StateHashContributors& StateHashContributors::of(Engine& engine) {
  if (StateHashContributors* existing = find(engine)) return *existing;
  return engine.addSystem<StateHashContributors>();
}

StateHashContributors* StateHashContributors::find(Engine& engine) {
  return engine.system<StateHashContributors>();
}

void StateHashContributors::add(std::string name, Contributor contributor) {
  for (Entry& e : entries_) {
    if (e.name == name) {
      // Replacing in place keeps the entry's position, and with it the order in which values enter
      // the hash.
      e.contributor = std::move(contributor);
      return;
    }
  }
  entries_.push_back({std::move(name), std::move(contributor)});
}

uint64_t StateHashContributors::hash(Engine& engine) const {
  StateHasher all;
  for (const Entry& e : entries_) {
    all.addString(e.name);
    e.contributor(engine, all);
  }
  return all.value();
}

std::vector<StateHashContributors::Part> StateHashContributors::parts(Engine& engine) const {
  std::vector<Part> out;
  for (const Entry& e : entries_) {
    // A new hasher for each part keeps a difference in one contributor from spreading to the
    // others, which shows where two runs diverged.
    StateHasher one;
    e.contributor(engine, one);
    out.push_back({e.name, one.value()});
  }
  return out;
}

uint64_t stateHash(Engine& engine) {
  // Uses find rather than of, so that taking a hash does not add a system to the engine.
  const StateHashContributors* list = StateHashContributors::find(engine);
  return list ? list->hash(engine) : StateHasher().value();
}

}  // namespace bl
