// An RGBA picture in memory (straight alpha, rows from the top) with the few drawing operations
// the placeholders need.
#pragma once

#include <cstdint>
#include <vector>

#include "manifest.h"

namespace artgen {

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // Fills the whole w x h box at (x, y) (pixels, top-left) with shape: its border 3 pixels (less on
  // small frames) of a darker shade of fill, the inside fill.
  void drawShape(int x, int y, int w, int h, Shape shape, Rgba fill);
  // Blends colour at (x, y) with coverage 0..255 over what is there; outside pixels are ignored.
  void blend(int x, int y, Rgba colour, int coverage);
  // Copies another canvas at (x, y).
  void paste(const Canvas& from, int x, int y);

 private:
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
};

// A darker or lighter shade: factor below 1 darkens.
Rgba shade(Rgba c, double factor);

}  // namespace artgen
