// Packs the frames of a sheet onto one page: maximal free rectangles, each box where it leaves
// the shortest side over, the largest boxes first. The page is as small as the boxes allow: its
// width is chosen among candidates for the least area, its height is what the boxes use.
#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace artgen {

struct Placement {
  int x = 0, y = 0;  // top-left, pixels
};

struct PackedPage {
  int width = 0, height = 0;      // the page: the boxes' extent, nothing more
  std::vector<Placement> places;  // in the order of the input sizes
};

// Packs boxes (width, height) with `gap` pixels between them and none at the page's edges into
// one page of at most maxSide each way; nothing when they do not fit.
std::optional<PackedPage> packPage(const std::vector<std::pair<int, int>>& boxes, int maxSide, int gap);

}  // namespace artgen
