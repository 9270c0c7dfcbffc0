#include "page_packer.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace artgen {

namespace {

struct Box {
  int x, y, w, h;
  bool contains(const Box& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
  bool overlaps(const Box& o) const { return o.x < x + w && o.x + o.w > x && o.y < y + h && o.y + o.h > y; }
};

// One packing into a binWidth x binHeight area. Every box is grown by the gap on its right and
// bottom, and the area by the gap too, so that boxes keep the gap between them but not at the
// page's edges.
std::optional<PackedPage> packInto(const std::vector<std::pair<int, int>>& boxes, const std::vector<std::size_t>& order,
                                   int binWidth, int binHeight, int gap) {
  std::vector<Box> free{{0, 0, binWidth + gap, binHeight + gap}};
  PackedPage page;
  page.places.resize(boxes.size());
  for (std::size_t i : order) {
    const int w = boxes[i].first + gap, h = boxes[i].second + gap;
    int bestShort = std::numeric_limits<int>::max(), bestLong = bestShort;
    Box best{0, 0, 0, 0};
    for (const Box& f : free) {
      if (f.w < w || f.h < h) continue;
      const int leftW = f.w - w, leftH = f.h - h;
      const int shortSide = std::min(leftW, leftH), longSide = std::max(leftW, leftH);
      if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
        bestShort = shortSide;
        bestLong = longSide;
        best = {f.x, f.y, w, h};
      }
    }
    if (best.w == 0) return std::nullopt;
    page.places[i] = {best.x, best.y};
    page.width = std::max(page.width, best.x + boxes[i].first);
    page.height = std::max(page.height, best.y + boxes[i].second);
    // Split every free rectangle the new box overlaps into the parts around it.
    std::vector<Box> next;
    for (const Box& f : free) {
      if (!f.overlaps(best)) {
        next.push_back(f);
        continue;
      }
      if (best.x > f.x) next.push_back({f.x, f.y, best.x - f.x, f.h});
      if (best.x + best.w < f.x + f.w) next.push_back({best.x + best.w, f.y, f.x + f.w - best.x - best.w, f.h});
      if (best.y > f.y) next.push_back({f.x, f.y, f.w, best.y - f.y});
      if (best.y + best.h < f.y + f.h) next.push_back({f.x, best.y + best.h, f.w, f.y + f.h - best.y - best.h});
    }
    // Drop the rectangles that another one holds.
    free.clear();
    for (std::size_t a = 0; a < next.size(); ++a) {
      bool held = false;
      for (std::size_t b = 0; b < next.size() && !held; ++b)
        held = a != b && next[b].contains(next[a]) && (!next[a].contains(next[b]) || b < a);
      if (!held) free.push_back(next[a]);
    }
  }
  return page;
}

}  // namespace

std::optional<PackedPage> packPage(const std::vector<std::pair<int, int>>& boxes, int maxSide, int gap) {
  if (boxes.empty()) return PackedPage{1, 1, {}};
  std::vector<std::size_t> order(boxes.size());
  std::iota(order.begin(), order.end(), 0);
  // Largest first: by the longer side, then the area; the index keeps the order stable.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int la = std::max(boxes[a].first, boxes[a].second), lb = std::max(boxes[b].first, boxes[b].second);
    if (la != lb) return la > lb;
    const long aa = static_cast<long>(boxes[a].first) * boxes[a].second,
               ab = static_cast<long>(boxes[b].first) * boxes[b].second;
    if (aa != ab) return aa > ab;
    return a < b;
  });
  long area = 0;
  int widest = 1;
  for (const auto& [w, h] : boxes) {
    area += static_cast<long>(w + gap) * (h + gap);
    widest = std::max(widest, w);
  }
  if (widest > maxSide) return std::nullopt;
  // Candidate widths from the widest box up, about twenty of them; the least area wins, the
  // squarer page on a tie.
  std::optional<PackedPage> best;
  const int step = std::max(16, (maxSide - widest) / 20);
  for (int width = widest;; width = std::min(maxSide, width + step)) {
    if (static_cast<long>(width) * maxSide >= area) {
      auto page = packInto(boxes, order, width, maxSide, gap);
      if (page) {
        const long a = static_cast<long>(page->width) * page->height, b = best ? long(best->width) * best->height : 0;
        if (!best || a < b || (a == b && std::abs(page->width - page->height) < std::abs(best->width - best->height)))
          best = page;
      }
    }
    if (width == maxSide) break;
  }
  return best;
}

}  // namespace artgen
