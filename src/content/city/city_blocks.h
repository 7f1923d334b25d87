#pragma once
// The land between the streets: one block per grid cell (two where the alley
// splits one), each either built up with lots and buildings, a park or the prison.
#include <array>
#include <vector>

#include "content/city/city_content.h"
#include "content/city/street_layout.h"

namespace busline {

enum class BlockKind { Buildings, Park, Prison };

// Sides of a block, by the street they face.
enum BlockSide { kSouthSide = 0, kEastSide = 1, kNorthSide = 2, kWestSide = 3 };
bl::Vec2 sideNormal(int side);  // unit, out of the block towards the street
float sideHeading(int side);    // deg, the way a building on that side faces

struct Block {
  int i = 0, j = 0;   // grid cell: between xs[i], xs[i + 1] and zs[j], zs[j + 1]
  int part = 0;       // 1 for the east half of the block the alley splits
  bl::Vec2 min, max;  // m, the land inside the sidewalks
  BlockKind kind = BlockKind::Buildings;
  float downtown = 0;                           // 0..1, nearness to the centre; tall buildings stand downtown
  std::array<int, 4> sideEdge{-1, -1, -1, -1};  // the street edge each side faces, -1 when it faces several
  std::string name;                             // "Block 3-4", or the park's name

  OrientedRect rect() const { return OrientedRect::axisAligned(min, max); }
  bl::Vec2 size() const { return max - min; }
};

std::vector<Block> buildBlocks(const StreetLayout& layout, bl::Random& random);

// Lots along every side of the block, each with a building unless left open;
// lots that would overlap a reserved area are skipped. Open lots are returned
// as small plazas for trees and benches.
void fillBlock(const Block& block, int blockIndex, const std::vector<OrientedRect>& reserved,
               float buildingFill, bl::Random& random, std::vector<Building>& buildings,
               std::vector<OrientedRect>& openLots);

// A building's colours from the town palette.
void paintBuilding(Building& building, bl::Random& random);

}  // namespace busline
