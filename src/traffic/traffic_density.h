#pragma once
// Thins a list to a share of its entries, spread evenly along it: entry i is
// kept when the running share passes a whole one (density 0.5 keeps every
// second entry, 1 keeps all, 0 none).
#include <algorithm>
#include <cmath>
#include <vector>

namespace busline {

inline bool keptAtDensity(size_t index, float density) {
  const float d = std::clamp(density, 0.0f, 1.0f);
  return std::floor(static_cast<float>(index + 1) * d) > std::floor(static_cast<float>(index) * d);
}

template <class T>
std::vector<T> thinnedToDensity(const std::vector<T>& items, float density) {
  if (density >= 1) return items;
  std::vector<T> kept;
  for (size_t i = 0; i < items.size(); ++i) {
    if (keptAtDensity(i, density)) kept.push_back(items[i]);
  }
  return kept;
}

}  // namespace busline
