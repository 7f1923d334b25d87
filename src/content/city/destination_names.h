#pragma once
// The places the levels send the bus to, by the names the levels use.
#include <array>
#include <string>
#include <string_view>

namespace busline {

enum class DestinationKind {
  Town,
  RestHouse,
  BusTerminal,
  Hotel,
  GasStation,
  GrillAndSteak,
  ConstructionSite,
  CoffeeShop,
  PostOffice,
  PizzaShop,
  BarberShop,
  BookShop,
  GroceryStore,
};
inline constexpr int kDestinationCount = 13;

const std::array<std::string_view, kDestinationCount>& destinationNames();
std::string_view destinationName(DestinationKind kind);
bool isDestinationName(std::string_view name);
// "unknown destination 'X'; the city has: Town, Rest House, ..."
std::string unknownDestinationMessage(std::string_view name);

}  // namespace busline
