/*
 * Converts pixels in place between straight and premultiplied colour, with the flag guarding
 * against doing it twice.
 */
#include "eng/image/image.h"

#include <algorithm>

namespace eng {

void Image::premultiply() {
  if (premultiplied) return;
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    unsigned a = pixels[i + 3];
    if (a == 255) continue;
    // Rounded a * c / 255.
    for (int c = 0; c < 3; ++c) {
      // Rounds without dividing: 200 at alpha 128 gives 25728, then 100.
      unsigned v = pixels[i + c] * a + 128;
      pixels[i + c] = static_cast<std::uint8_t>((v + (v >> 8)) >> 8);
    }
  }
  premultiplied = true;
}

void Image::unpremultiply() {
  if (!premultiplied) return;
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    unsigned a = pixels[i + 3];
    if (a == 255) continue;
    // The round trip can lose a step: 100 at alpha 128 returns as 199, not 200.
    for (int c = 0; c < 3; ++c)
      pixels[i + c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (pixels[i + c] * 255u + a / 2) / a));
  }
  premultiplied = false;
}

}  // namespace eng
