/*
 * Packs by trying one shelf width at a time. The boxes are sorted through an index list, so places
 * can be filled in input order, and the whole layout is run again at double the width until the
 * height fits or maxSide is reached.
 */
#include "shelf_packer.h"

#include <algorithm>
#include <numeric>

namespace artgen {

namespace {

int powerOfTwoAtLeast(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

}  // namespace

std::optional<PackedPage> packShelves(const std::vector<std::pair<int, int>>& boxes, int maxSide, int gap) {
  PackedPage page;
  page.places.resize(boxes.size());
  std::vector<std::size_t> order(boxes.size());
  std::iota(order.begin(), order.end(), 0);
  // Tallest first, then widest; the index keeps the order stable.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (boxes[a].second != boxes[b].second) return boxes[a].second > boxes[b].second;
    if (boxes[a].first != boxes[b].first) return boxes[a].first > boxes[b].first;
    return a < b;
  });
  // Shelf width: the narrowest power of two that keeps the page roughly square.
  long area = 0;
  int widest = 1;
  for (const auto& [w, h] : boxes) {
    // The gap counts as part of each box, and the cast comes before the product so that it is
    // computed as long.
    area += static_cast<long>(w + gap) * (h + gap);
    widest = std::max(widest, w + gap);
  }
  int shelfWidth = std::min(maxSide, std::max(powerOfTwoAtLeast(widest), 64));
  while (shelfWidth < maxSide && static_cast<long>(shelfWidth) * shelfWidth < area) shelfWidth *= 2;
  for (;;) {
    int x = 0, y = 0, shelfH = 0, usedW = 0;
    bool fits = true;
    for (std::size_t i : order) {
      auto [w, h] = boxes[i];
      // With shelfWidth 64 and gap 2, two boxes 30 wide bring x to 64, so a third starts a new
      // shelf. usedW is 62, without the trailing gap.
      if (x + w > shelfWidth) {
        y += shelfH + gap;
        x = 0;
        shelfH = 0;
      }
      if (w > shelfWidth || y + h > maxSide) {
        fits = false;
        break;
      }
      page.places[i] = {x, y};
      x += w + gap;
      usedW = std::max(usedW, x - gap);
      shelfH = std::max(shelfH, h);
    }
    if (fits) {
      page.width = powerOfTwoAtLeast(std::max(usedW, 1));
      page.height = powerOfTwoAtLeast(std::max(y + shelfH, 1));
      return page;
    }
    if (shelfWidth >= maxSide) return std::nullopt;
    shelfWidth *= 2;
  }
}

}  // namespace artgen
