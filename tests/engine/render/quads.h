// Quads for drawing tests.
#pragma once

#include "eng/renderer.h"

namespace tw {

// An axis-aligned quad over the rectangle (x, y, w, h), the whole texture, in one colour.
inline eng::Quad rectQuad(float x, float y, float w, float h, eng::Color4B color = {255, 255, 255, 255}) {
  eng::Quad q;
  q.bl = {{x, y}, 0, 1, color};
  q.br = {{x + w, y}, 1, 1, color};
  q.tl = {{x, y + h}, 0, 0, color};
  q.tr = {{x + w, y + h}, 1, 0, color};
  return q;
}

}  // namespace tw
