// Decoded pixels: RGBA, 8 bits a channel, rows from the top of the picture down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Largest picture the decoders take, in pixels: 4096 x 4096 (64 MiB decoded), four times the
// largest shipped sheet (2048 x 2048). A bigger one is refused from its header, before any pixel
// memory is taken.
constexpr std::size_t kMaxImagePixels = 4096u * 4096u;

// True when a picture of w x h pixels may be decoded: neither side 0 and at most kMaxImagePixels.
constexpr bool isDecodableSize(std::uint64_t w, std::uint64_t h) {
  return w > 0 && h > 0 && w <= kMaxImagePixels && h <= kMaxImagePixels && w * h <= kMaxImagePixels;
}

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
