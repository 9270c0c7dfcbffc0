// Places boxes on shelves of a page: tallest first, left to right, a new shelf when a row is full.
#pragma once

#include <optional>
#include <vector>

namespace artgen {

struct Placement {
  int x = 0, y = 0;  // top-left, pixels
};

struct PackedPage {
  int width = 0, height = 0;      // powers of two covering every box
  std::vector<Placement> places;  // in the order of the input sizes
};

// Packs boxes (width, height) with `gap` pixels between them into one page of at most maxSide
// each way; nothing when they do not fit.
std::optional<PackedPage> packShelves(const std::vector<std::pair<int, int>>& boxes, int maxSide, int gap);

}  // namespace artgen
