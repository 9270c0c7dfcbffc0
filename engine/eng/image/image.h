// Decoded pixels: RGBA, 8 bits a channel, rows from the top of the picture down.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

struct Image {
  int width = 0;
  int height = 0;
  // width * height * 4 bytes, row 0 is the top row.
  std::vector<std::uint8_t> pixels;
  // True when the colour channels are already multiplied by alpha.
  bool premultiplied = false;

  bool empty() const { return width <= 0 || height <= 0; }
  // Multiplies colour by alpha in place (no-op when already done).
  void premultiply();
  // Divides colour by alpha in place (no-op when straight already), for files that store straight
  // colour such as PNG.
  void unpremultiply();
  // RGBA of pixel (x, y), y counted from the top.
  const std::uint8_t* at(int x, int y) const { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

}  // namespace eng
