#pragma once
// A fingerprint of the game state at the end of a run, for determinism checks
// and replays. The engine knows nothing of what matters in the game, so the
// game registers named contributors; each feeds its values into the hash in a
// fixed order.
//
// The hash is 64-bit FNV-1a over raw bytes: floats go in as their IEEE-754
// bytes, unquantised, so that any divergence at all shows (only -0 is folded
// into +0 and every NaN into one pattern, since those differ in bits without
// differing in meaning). Strings go in as their length and then their bytes,
// so that "ab"+"c" and "a"+"bc" differ.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace bl {

class Engine;

class StateHasher {
 public:
  void addBytes(const void* data, size_t size);
  void addFloat(float value);
  void addDouble(double value);
  void addInt(int64_t value);
  void addBool(bool value) { addInt(value ? 1 : 0); }
  void addString(std::string_view text);
  void addVec3(Vec3 v);
  void addQuat(Quat q);
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 14695981039346656037ull;  // FNV-1a 64-bit offset basis
};

// Sixteen lower-case hexadecimal digits.
std::string hashText(uint64_t hash);

class StateHashContributors : public EngineSystem {
 public:
  using Contributor = std::function<void(Engine&, StateHasher&)>;
  struct Part {
    std::string name;
    uint64_t hash;
  };

  // The engine's list, added on first use.
  static StateHashContributors& of(Engine& engine);
  static StateHashContributors* find(Engine& engine);

  // Contributors run in the order they were added; a name added twice replaces the first.
  void add(std::string name, Contributor contributor);
  bool empty() const { return entries_.empty(); }

  // Each part hashes its contributor alone; the whole hash takes every part's name and values.
  uint64_t hash(Engine& engine) const;
  std::vector<Part> parts(Engine& engine) const;

 private:
  struct Entry {
    std::string name;
    Contributor contributor;
  };
  std::vector<Entry> entries_;
};

// The hash of the engine's state now (the FNV offset basis when nothing contributes).
uint64_t stateHash(Engine& engine);

}  // namespace bl
