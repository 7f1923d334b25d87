/*
 * Maps destination kinds to their display names through one fixed table, which the lookup, the
 * name check and the error text share.
 */
#include "content/city/destination_names.h"

namespace busline {

const std::array<std::string_view, kDestinationCount>& destinationNames() {
  // Entries follow the order of the enum, because a kind's value is used as the index; a new kind
  // needs its name at the same position.
  static constexpr std::array<std::string_view, kDestinationCount> kNames = {
      "Town",          "Rest House",        "Bus Terminal", "Hotel",       "Gas Station",
      "Grill & Steak", "Construction site", "Coffee Shop",  "Post Office", "Pizza shop",
      "Barber Shop",   "Book Shop",         "Grocery Store"};
  return kNames;
}

std::string_view destinationName(DestinationKind kind) {
  return destinationNames()[static_cast<int>(kind)];
}

// The match is exact, including case and spaces.
bool isDestinationName(std::string_view name) {
  for (std::string_view n : destinationNames()) {
    if (n == name) return true;
  }
  return false;
}

std::string unknownDestinationMessage(std::string_view name) {
  std::string msg = "unknown destination '" + std::string(name) + "'; the city has: ";
  bool first = true;
  for (std::string_view n : destinationNames()) {
    if (!first) msg += ", ";
    msg += n;
    first = false;
  }
  return msg;
}

}  // namespace busline
