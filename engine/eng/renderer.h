// Drawing interface the nodes draw through. The GL ES renderer implements it; logic tests run
// with none at all (the director then skips the draw phase).
#pragma once

#include "eng/geometry.h"

namespace eng {

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void beginFrame() = 0;
  virtual void endFrame() = 0;
  // A solid quad of size in node space, transformed to world space.
  virtual void drawSolidRect(const Transform& world, const Rect& rect, Color4B color) = 0;
};

}  // namespace eng
