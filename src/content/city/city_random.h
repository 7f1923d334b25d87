#pragma once
// Small seeded helpers over bl::Random, so every stage draws in a fixed order.
#include <utility>
#include <vector>

#include "platform/math/random.h"

namespace busline {

template <class T>
void shuffle(std::vector<T>& items, bl::Random& random) {
  for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
    std::swap(items[i], items[random.range(0, i + 1)]);
  }
}

template <class T>
const T& pick(const std::vector<T>& items, bl::Random& random) {
  return items[random.range(0, static_cast<int>(items.size()))];
}

// A stage's own generator, so that adding draws to one stage leaves the others' content unchanged.
inline bl::Random stageRandom(uint64_t seed, uint64_t stage) {
  return bl::Random(seed * 0x9E3779B97F4A7C15ull + stage * 0xBF58476D1CE4E5B9ull + 1);
}

}  // namespace busline
